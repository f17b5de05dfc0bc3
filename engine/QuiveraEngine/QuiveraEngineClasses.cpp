// Registers the document engine's classes when the library loads, in a fixed order.
#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentArchiver.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/pages/ZNRBackgroundLayer.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"
#include "QuiveraEngine/pages/ZNRMarginLayer.h"
#include "QuiveraEngine/plugins/ZNRPlugin.h"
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

#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QuiveraEngine) {
    ns::registerClass<QuiveraEngineFramework>();
    // Documents, pages and layers.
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
}
