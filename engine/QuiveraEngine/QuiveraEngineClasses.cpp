// Adds the document engine's operations to other libraries' classes when the
// library loads (its own classes register themselves).
#include "QuiveraEngine/graphics/ZNRPage+ZNRGrid.h"
#include "QuiveraEngine/graphics/ZNRShape+TextCommands.h"
#include "QuiveraEngine/pages/ZNRPage+GraphicStyling.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/tokens/TextStorage+ZNRMergeTokens.h"

#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QuiveraEngine) {
    ZNRRegisterStylePasteboardOperations();
    ZNRRegisterPageGridOperations();
    ZNRRegisterTextStorageMergeTokenAdditions();
    ZNRRegisterShapeTextCommands();
    ZNRRegisterPageGraphicStyling();
}
