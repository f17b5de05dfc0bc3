/*
 * Brings dropped text files onto a page, either as the text of given graphics or as new
 * rectangles. Both ways read a file through the same function, which gives back an empty result
 * for a file it refuses, so callers need to test only the text. Replacing text uses the first file
 * alone; depositing goes through all of them, sizes each rectangle from the file's document
 * attributes, and steps across the page from the drop point.
 */
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView+TextFileDragging.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView+ImageDragging.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"

#include "appkit/AttributeNames.h"
#include "appkit/RichTextReaders.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"
#include "foundation/values/Value.h"

using namespace ns;

namespace {
namespace pageEditorTextFileDragging {

// The two belong together: attributes are those of the document, such as its type and paper size,
// and not of the characters. A refused file leaves both null.
struct DroppedText {
    Ref<AttributedString> text;
    Ref<Dictionary> attributes;
};

// The text of a dropped file, or nothing for a file that cannot be read, is
// HTML, or holds bytes no text file has (a binary file under a text name).
DroppedText readDroppedText(const std::string& path) {
    DroppedText dropped;
    std::string error;
    dropped.text = attributedStringFromFile(path, &dropped.attributes, &error);
    if (!dropped.text) {
        Log("Dropped text file not read: %@", error);
        return {};
    }
    // The type is known only from the attributes filled in by the reader, so the test has to
    // follow the reading.
    if (ZNRPageEditorViewIsHTML(dropped.attributes.get())) return {};
    if (dropped.text->string().find('\0') != std::string::npos) {
        Log("Dropped text file not read: %@ is not text", path);
        return {};
    }
    return dropped;
}

// A missing dictionary, a missing key and a value of another class all give a zero size, which the
// caller takes to mean not stated.
Size documentSize(Dictionary* attributes, const char* key) {
    auto* value = attributes ? dynamicCast<Value>(attributes->objectForKey(key)) : nullptr;
    return value ? value->sizeValue() : Size{};
}

} // namespace pageEditorTextFileDragging
} // namespace

// False also when there are no attributes or the type is not a string.
bool ZNRPageEditorViewIsHTML(Dictionary* documentAttributes) {
    auto* type = documentAttributes ? dynamicCast<String>(documentAttributes->objectForKey(NSDocumentTypeDocumentAttribute))
                                    : nullptr;
    return type && type->string() == NSHTMLTextDocumentType;
}

void ZNRPageEditorViewSetDraggedTextFilenames(ZNRPageEditorView* view, const std::vector<std::string>& filenames,
                                              const ZNRGraphicList& graphics) {
    using namespace pageEditorTextFileDragging;
    if (filenames.empty() || filenames.front().empty()) return;
    DroppedText dropped = readDroppedText(filenames.front());
    // A refused file ends the method here, so the graphics keep their text and the undo name is
    // not changed.
    if (!dropped.text) return;
    static const SEL setAttributedString("setAttributedString:");
    for (const auto& graphic : graphics)
        if (graphic->respondsToSelector(setAttributedString))
            graphic->performSelector(setAttributedString, dropped.text.get());
    UndoManager* undo = view->undoManager();
    if (!undo) return;
    // The count of one also guards front(); an empty list takes the plural message.
    undo->setActionName(graphics.size() == 1 ? format(QVLocalizedString("drop text file on %@", "CoreClasses"),
                                                      graphics.front()->localizedNameForUndo())
                                             : QVLocalizedString("drop text file on graphics", "CoreClasses"));
}

// A file that is refused is skipped without moving the running point, so the rectangles leave no
// gap for it. The layer must exist and be unlocked, and this is checked before a file is read.
void ZNRPageEditorViewDepositDraggedTextFilenames(ZNRPageEditorView* view, const std::vector<std::string>& filenames,
                                                  Point location) {
    using namespace pageEditorTextFileDragging;
    ZNRGraphic* key = view->keyGraphic();
    ZNRGridManager* grid = view->currentGridManager();
    ZNRPage* page = view->page();
    ZNRLayer* layer = view->selectedLayer();
    if (filenames.empty() || !page || !layer || layer->isLocked()) return;
    Size pageSize = page->size();
    // At the top of the page there is no key graphic: the page is the space.
    Size keySize = key ? key->bounds().size : pageSize;
    Size defaultCell = metaclassCast<ZNRGridManager>(grid ? grid->isa() : ZNRGridManager::classObject())->defaultGridCellSize();
    Point running = location;
    ZNRGraphicList deposited;
    for (const std::string& filename : filenames) {
        DroppedText dropped = readDroppedText(filename);
        if (!dropped.text) continue;
        Size size = documentSize(dropped.attributes.get(), NSPaperSizeDocumentAttribute);
        // The size is chosen in steps: the view size if stated, else the paper size, else the size
        // of the key graphic or page. A file stating only a paper size of 612 by 792, dropped on a
        // page of that size, is then fitted to 576 wide and about 745 high.
        if (Size viewSize = documentSize(dropped.attributes.get(), NSViewSizeDocumentAttribute); viewSize != Size{}) size = viewSize;
        if (size.width == 0 && size.height == 0) size = keySize;
        size = ZNRPageEditorViewSizeFittedToPage(size, pageSize);
        Ref<ZNRPlainRectangle> rectangle = ZNRPlainRectangle::rectangleWithStyles({}, nullptr);
        view->addGraphic(rectangle.get());
        rectangle->setBoundsSize(size);
        // The page runs down from its top edge: the text hangs from the drop point
        // by its top-left corner, and the next one steps right and down.
        const Point corner{running.x, running.y - size.height};
        // The corner is worked out in base coordinates and converted only here, when there is a
        // key graphic to convert to.
        rectangle->setOriginOnGrid(key ? key->convertPointFromBase(corner) : corner);
        ZNRGridRegion* region = grid ? grid->gridRegionForPoint(running) : nullptr;
        Size cell = region ? region->cellSize() : defaultCell;
        // The step is one grid cell, not the size of the rectangle, so the rectangles overlap like
        // a cascade. On a 600 by 800 page with no key graphic and cells of 50 by 50, a rectangle
        // at (510, 90) is followed by (560, 40); 560 reaches 550 and 40 is under 50, so the next
        // one starts at (0, 800).
        running = {running.x + cell.width, running.y - cell.height};
        if (running.x >= keySize.width - cell.width) running.x = 0;
        if (running.y <= cell.height) running.y = keySize.height;
        rectangle->setAttributedString(dropped.text.get());
        deposited.push_back(rectangle);
    }
    // With no readable file among those dropped, the selection and the inspector are left alone.
    if (deposited.empty()) return;
    view->setSelectedGraphics(deposited);
    QVDragOperationHandler::selectInspectorNamedIfRegistered("Shape Content Inspector");
}

NS_DEFINE_CATEGORY(ZNRRegisterPageEditorViewTextFileDragging) {
    Category<ZNRPageEditorView>()
        .method("setDraggedTextFilenames:graphics:", &ZNRPageEditorViewSetDraggedTextFilenames)
        .method("depositDraggedTextFilenames:location:", &ZNRPageEditorViewDepositDraggedTextFilenames)
        .method("_isHTML:", +[](ZNRPageEditorView*, Dictionary* attributes) { return ZNRPageEditorViewIsHTML(attributes); });
}
