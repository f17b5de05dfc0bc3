// Registers the document engine's classes when the library loads, in a fixed order.
#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/documents/ZNRAttributedStringDrawingContext.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentArchiver.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/pages/ZNRBackgroundLayer.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"
#include "QuiveraEngine/pages/ZNRMarginLayer.h"
#include "QuiveraEngine/plugins/ZNRPlugin.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/resources/ZNRPDFPicture.h"
#include "QuiveraEngine/resources/ZNRResource.h"
#include "QuiveraEngine/styles/ZNRDash.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLinearBlendStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicNoStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicRadialBlendStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRLineSymbol.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/units/ZNRMeasurementUnit.h"
#include "QuiveraEngine/graphics/ZNRBoundsControlPoint.h"
#include "QuiveraEngine/graphics/ZNRConditionalGroup.h"
#include "QuiveraEngine/graphics/ZNRContainer.h"
#include "QuiveraEngine/graphics/ZNRIteratingContainer.h"
#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/graphics/ZNRKnobbie.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNROrientatedShape.h"
#include "QuiveraEngine/graphics/ZNRPrintingCondition.h"
#include "QuiveraEngine/graphics/ZNRNodeControlPoint.h"
#include "QuiveraEngine/graphics/ZNROval.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/graphics/ZNRPage+ZNRGrid.h"
#include "QuiveraEngine/graphics/ZNRPath.h"
#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"
#include "QuiveraEngine/graphics/ZNRPolyCurve.h"
#include "QuiveraEngine/graphics/ZNRPolyCurveLabel.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"
#include "QuiveraEngine/tokens/ZNRDatabaseGroupMergeToken.h"
#include "QuiveraEngine/tokens/ZNRReportGroupMergeToken.h"
#include "QuiveraEngine/tokens/ZNRReportGroupBreakItemMergeToken.h"
#include "QuiveraEngine/tokens/ZNRUserMergeItemMergeToken.h"
#include "QuiveraEngine/tokens/ZNRDocumentMergeToken.h"
#include "QuiveraEngine/tokens/ZNRAddressBookMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenLayoutManager.h"
#include "QuiveraEngine/tokens/TextStorage+ZNRMergeTokens.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/tokens/ZNRMergeRun.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextEditView.h"
#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"
#include "QuiveraEngine/printing/ZNRMergePrintView.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QuiveraEngine) {
    ns::registerClass<QuiveraEngineFramework>();
    // Documents, pages and layers.
    ns::registerClass<ZNRAttributedStringDrawingContext>();
    ns::registerClass<ZNRDocument>();
    ns::registerClass<ZNRPage>();
    ns::registerClass<ZNRLayer>();
    ns::registerClass<ZNRBackgroundLayer>();
    ns::registerClass<ZNRMarginLayer>();
    ns::registerClass<ZNRGridLayer>();
    ns::registerClass<ZNRDocumentArchiver>();
    ns::registerClass<ZNRDocumentController>();
    ns::registerClass<ZNRPlugin>();
    // Styles, dashes, line symbols, shadows, resources and units.
    ns::registerClass<ZNRGraphicStyle>();
    ns::registerClass<ZNRGraphicLineStyle>();
    ns::registerClass<ZNRGraphicFillStyle>();
    ns::registerClass<ZNRGraphicLinearBlendStyle>();
    ns::registerClass<ZNRGraphicRadialBlendStyle>();
    ns::registerClass<ZNRGraphicNoStyle>();
    ns::registerClass<ZNRDash>();
    ns::registerClass<ZNRLineSymbol>();
    ns::registerClass<ZNRSimpleShadow>();
    ZNRRegisterStylePasteboardOperations();
    ns::registerClass<ZNRMeasurementUnit>();
    // Graphics, superclasses first.
    ns::registerClass<ZNRGraphic>();
    ns::registerClass<ZNRShape>();
    ns::registerClass<ZNRRectangle>();
    ns::registerClass<ZNRImageGraphic>();
    ns::registerClass<ZNRPlainRectangle>();
    ns::registerClass<ZNROval>();
    ns::registerClass<ZNROrientatedShape>();
    ns::registerClass<ZNRParagraphText>();
    ns::registerClass<ZNRPolyCurveLabel>();
    ns::registerClass<ZNRPath>();
    ns::registerClass<ZNRLine>();
    ns::registerClass<ZNRPolyCurve>();
    ns::registerClass<ZNRLineNode>();
    ns::registerClass<ZNRPolyCurveNode>();
    ns::registerClass<ZNRContainer>();
    ns::registerClass<ZNRIteratingContainer>();
    ns::registerClass<ZNRGraphicGroup>();
    ns::registerClass<ZNRConditionalGroup>();
    ns::registerClass<ZNRMatrix>();
    ns::registerClass<ZNRTableCell>();
    ns::registerClass<ZNRTable>();
    ns::registerClass<ZNRTableColumn>();
    ns::registerClass<ZNRPrintingCondition>();
    ns::registerClass<ZNRGridRegion>();
    ns::registerClass<ZNRGridRegionGraphic>();
    ns::registerClass<ZNRGridManager>();
    ns::registerClass<ZNRControlPointIdentifier>();
    ns::registerClass<ZNRControlPoint>();
    ns::registerClass<ZNRBoundsControlPoint>();
    ns::registerClass<ZNRNodeControlPoint>();
    ns::registerClass<ZNRKnobbie>();
    ZNRRegisterPageGridOperations();
    ns::registerClass<ZNRResource>();
    ns::registerClass<ZNRImageResource>();
    ns::registerClass<ZNRPDFPicture>();
    // Merge tokens and merge runs.
    ns::registerClass<ZNRMergeToken>();
    ns::registerClass<ZNRReportGroupStateMergeToken>();
    ns::registerClass<ZNRDatabaseMergeToken>();
    ns::registerClass<ZNRDatabaseGroupMergeToken>();
    ns::registerClass<ZNRReportGroupMergeToken>();
    ns::registerClass<ZNRReportGroupBreakItemMergeToken>();
    ns::registerClass<ZNRUserMergeItemMergeToken>();
    ns::registerClass<ZNRDocumentMergeToken>();
    ns::registerClass<ZNRAddressBookMergeToken>();
    ns::registerClass<ZNRMergePageSet>();
    ns::registerClass<ZNRMergeRun>();
    ns::registerClass<ZNRMergeTokenLayoutManager>();
    ns::registerClass<ZNRMergeTokenTextView>();
    ns::registerClass<ZNRMergeTokenTextEditView>();
    ZNRRegisterTextStorageMergeTokenAdditions();
    // Views.
    ns::registerClass<ZNRPageView>();
    ns::registerClass<ZNRDocumentView>();
    ns::registerClass<ZNRMergePrintView>();
}
