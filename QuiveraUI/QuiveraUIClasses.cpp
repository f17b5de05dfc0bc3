// Adds the user-interface framework's operations to other libraries' classes
// when the library loads (its own classes register themselves).
#include "QuiveraUI/documents/Scroller+KLTHitPart.h"
#include "QuiveraUI/documents/Toolbar+ViewStuff.h"
#include "QuiveraUI/documents/WindowChromeCategories.h"
#include "QuiveraUI/documents/ZNRDocument+UIWindowController.h"
#include "QuiveraUI/documents/ZNRDocumentView+CursorRects.h"
#include "QuiveraUI/documents/ZNRDocumentView+DocumentViewActions.h"
#include "QuiveraUI/documents/ZNRDocumentView+GridActions.h"
#include "QuiveraUI/documents/ZNRDocumentView+MenuValidation.h"
#include "QuiveraUI/documents/ZNRDocumentView+MouseResponder.h"
#include "QuiveraUI/documents/ZNRDocumentView+PageActions.h"
#include "QuiveraUI/documents/ZNRMergeTokenTextEditView+MenuValidation.h"
#include "QuiveraUI/documents/ZNRMergeTokenTextEditView+Spelling.h"
#include "QuiveraUI/documents/ZNRMergeTokenTextEditView+ZNRDraggingIn.h"
#include "QuiveraUI/documents/ZNRMergeTokenTextEditView+ZNRPasteboard.h"
#include "QuiveraUI/documents/ZNRMergeTokenTextEditView+ZNRUserInterface.h"
#include "QuiveraUI/documents/ColorPanel+SetPanelColor.h"
#include "QuiveraUI/documents/Object+KLTUserInterfaceValidationState.h"
#include "QuiveraUI/documents/ZNRDocument+ZNRChangeColorBehaviour.h"
#include "QuiveraUI/documents/ZNRPageEditorView+MenuValidation.h"
#include "QuiveraUI/documents/ZNRPageEditorView+NSTextInput.h"
#include "QuiveraUI/documents/ZNRPageEditorView+TextManagementActions.h"
#include "QuiveraUI/documents/ZNRPageEditorView+ZNRTextAttributeManagement.h"
#include "QuiveraUI/styles/Color+SetHueComponent.h"
#include "QuiveraUI/styles/Image+QVAlphaFraction.h"
#include "QuiveraUI/styles/KLTSimpleBlend+Variants.h"
#include "QuiveraUI/styles/Matrix+QVAdditions.h"
#include "QuiveraUI/styles/TableView+QVDataCellsFont.h"
#include "QuiveraUI/tools/QVConditionalGroupTool.h"
#include "QuiveraUI/tools/QVPolyCurveTool.h"
#include "QuiveraUI/tools/ZNRDocument+QVGraphicTool.h"
#include "QuiveraUI/tools/ZNRDocumentView+PanTool.h"
#include "QuiveraUI/tools/ZNRPageEditorView+RotationTool.h"
#include "QuiveraUI/tools/ZNRPageEditorView+ZoomTool.h"
#include "QuiveraUI/documents/ZNRDocument+DragHandling.h"
#include "QuiveraUI/documents/ZNRPageEditorView+Dragging.h"
#include "QuiveraUI/documents/ZNRPageEditorView+ImageDragging.h"
#include "QuiveraUI/documents/ZNRPageEditorView+TextFileDragging.h"
#include "QuiveraUI/documents/Window+TargetFinding.h"

#include "foundation/runtime/ClassBuilder.h"

// The body runs one registration function after another, each bringing in a group of methods for a
// class. There are 38 calls for the 38 QuiveraUI headers included above, so a header added without
// its call, or a call removed without its header, shows as a mismatch. The two lists are in
// different orders, so match them by name and not by position.
NS_REGISTER_CLASSES(QuiveraUI) {
    QVRegisterImageAlphaFraction();
    ZNRRegisterDocumentUIWindowController();
    KLTRegisterScrollerHitPart();
    ZNRRegisterMergeTokenTextEditViewSpelling();
    ZNRRegisterMergeTokenTextEditViewUserInterface();
    ZNRRegisterMergeTokenTextEditViewPasteboard();
    ZNRRegisterMergeTokenTextEditViewDraggingIn();
    ZNRRegisterMergeTokenTextEditViewMenuValidation();
    QVRegisterWindowChromeCategories();
    ZNRRegisterDocumentViewCursorRects();
    ZNRRegisterDocumentViewActions();
    ZNRRegisterDocumentViewPageActions();
    ZNRRegisterDocumentViewMenuValidation();
    ZNRRegisterDocumentViewGridActions();
    ZNRRegisterDocumentViewMouseResponder();
    QVRegisterToolbarViewStuff();
    ZNRRegisterDocumentGraphicTool();
    // This call and the next belong to QVConditionalGroupTool.h and QVPolyCurveTool.h. Those
    // headers are named after a tool and not in the "Class+Addition" form, so searching the
    // includes for the class name in the call does not find them.
    ZNRRegisterPageEditorViewConditionalGroup();
    QVRegisterPolyCurveCategories();
    ZNRRegisterDocumentChangeColorBehaviour();
    // Runs the NS_DEFINE_CATEGORY body of this name, which gives ColorPanel the selectors
    // setPanelColor: and isSettingPanelColor. The two work through one counter: setPanelColor:
    // raises it from 0 to 1 around setColor:, so a receiver asking during that call is told true,
    // and the counter falls back to 0 afterwards. A nested call takes it to 2 and back to 1, so
    // the answer stays true until the outermost call ends.
    QVRegisterColorPanelSetPanelColor();
    ZNRRegisterPageEditorViewTextManagementActions();
    ZNRRegisterPageEditorViewTextAttributeManagement();
    ZNRRegisterPageEditorViewTextInput();
    KLTRegisterUserInterfaceValidationState();
    ZNRRegisterPageEditorViewMenuValidation();
    ZNRRegisterDocumentViewPanTool();
    // Goes with ZNRPageEditorView+ZoomTool.h; unlike the rotation tool's call below, its name
    // leaves out the class.
    ZNRRegisterZoomToolCommands();
    ZNRRegisterPageEditorViewRotationTool();
    QVRegisterColorSetHueComponent();
    QVRegisterMatrixAdditions();
    QVRegisterTableViewDataCellsFont();
    KLTRegisterSimpleBlendVariants();
    ZNRRegisterDocumentDragHandling();
    ZNRRegisterPageEditorViewDragging();
    ZNRRegisterPageEditorViewImageDragging();
    ZNRRegisterPageEditorViewTextFileDragging();
    QVRegisterWindowTargetFinding();
}
