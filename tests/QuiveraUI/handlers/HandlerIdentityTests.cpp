// The nine built-in handlers as the drag manager finds them: names,
// priorities, the types each takes in order of preference, and the order in
// which the document asks them.
#include "DropHandlerFixture.h"

#include "QuiveraUI/documents/drop-handlers/QVDragHandlerAppearance.h"
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerColour.h"
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerFont.h"
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerGraphics.h"
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerImage.h"
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerMergeToken.h"
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerMergeTokenForTable.h"
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerRichTextFile.h"
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerString.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "appkit/PasteboardTypes.h"

#include <algorithm>

using namespace ns;

using HandlerIdentity = DropHandlerFixture;

// Each row names a handler class and what its registered instance must report. The test finds the
// instance in the shared drag manager's list by its class, compares its properties with the row,
// then compares places in the list to check the asking order. A lower priority number comes
// earlier: 95 before 100 before 200. The instances are the manager's own, so the test sees what a
// document would see.
TEST_F(HandlerIdentity, NineHandlersWithTheirNamesPrioritiesAndTypes) {
    struct Row {
        Class* cls;
        std::string name;
        unsigned priority;
        bool duringEditing;
        std::vector<std::string> types;
        int version;
    } rows[] = {
        {QVDragHandlerAppearance::classObject(), "Appearance handler", 100, false,
         {QuiveraEngineAppearancePasteboardType, QuiveraEngineStylePasteboardType}, 1},
        {QVDragHandlerColour::classObject(), "Colour handler", 100, false, {NSColorPboardType}, 1},
        {QVDragHandlerFont::classObject(), "Font handler", 100, false, {KLTFontPasteboardType}, 1},
        {QVDragHandlerGraphics::classObject(), "Graphics handler", 100, true, {QuiveraEngineGraphicsPasteboardType}, 1},
        {QVDragHandlerImage::classObject(), "Image handler", 100, true,
         {ZNRImageResourcePasteboardType, NSFilenamesPboardType, NSPDFPboardType, NSTIFFPboardType, NSPICTPboardType,
          NSURLPboardType},
         1},
        {QVDragHandlerMergeToken::classObject(), "Merge Token handler", 100, false,
         {QuiveraEngineMergeTokenPasteboardType}, 0},
        {QVDragHandlerMergeTokenForTable::classObject(), "Merge Token Table handler", 95, false,
         {QuiveraEngineMergeTokenPasteboardType}, 0},
        {QVDragHandlerRichTextFile::classObject(), "Text File handler", 100, true,
         {NSFilenamesPboardType, NSURLPboardType}, 1},
        {QVDragHandlerString::classObject(), "String handler", 200, false,
         {KLTAttributedStringBinaryEncodingPasteboardType, NSRTFPboardType, NSStringPboardType}, 1},
    };
    const auto& list = QVDragOperationManager::dragOperationManager()->dragOperationHandlers();
    // Matches the exact class, so an instance of a subclass does not count. When nothing matches,
    // the result equals the size of the list.
    auto position = [&](Class* cls) {
        return std::find_if(list.begin(), list.end(), [&](const auto& h) { return h->isa() == cls; }) - list.begin();
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto index = static_cast<std::size_t>(position(row.cls));
        // Stops the test before a missing handler is used as an index. The order checks further
        // down therefore run only when all the rows were found.
        ASSERT_LT(index, list.size());
        QVDragOperationHandler* handler = list[index].get();
        EXPECT_EQ(handler->name(), row.name);
        EXPECT_EQ(handler->priority(), row.priority);
        EXPECT_EQ(handler->isValidDuringGraphicEditing(), row.duringEditing);
        EXPECT_TRUE(handler->targetsGraphics());
        // Vectors compare element by element, so the same types in another order fail. The order
        // is the handler's order of preference.
        EXPECT_EQ(handler->pasteboardTypes(), row.types);
        // A class may set its version while it is being initialised, so that has to happen before
        // the version is read.
        row.cls->ensureInitialized();
        EXPECT_EQ(row.cls->version(), row.version);
    }
    // A merge token is offered to the table first; a string after every handler of 100.
    EXPECT_LT(position(QVDragHandlerMergeTokenForTable::classObject()), position(QVDragHandlerMergeToken::classObject()));
    // Only the handlers of 100 are compared with the string handler. The table handler of 95 needs
    // no check of its own: it was just shown to stand before the merge token handler, which is one
    // of the 100s.
    for (const Row& row : rows)
        if (row.priority == 100) {
            EXPECT_LT(position(row.cls), position(QVDragHandlerString::classObject())) << row.name;
        }
}
