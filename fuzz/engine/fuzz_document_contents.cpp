// The contents archive of a document package: any bytes must give a document
// or an ns::Exception, and a document read from them must describe itself,
// take edits with undo and archive again without failing in any other way.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"

#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Exception.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    try {
        auto contents = ns::dynamicCast<ns::Dictionary>(
            ns::KeyedUnarchiver::unarchiveObjectWithData(std::span<const std::uint8_t>(bytes, size)));
        if (!contents) return 0;
        document->loadContents(contents.get());
    } catch (const ns::Exception&) {
        return 0;
    }
    (void)document->structuredDescription();
    ZNRPage* page = document->selectedPage();
    if (page) {
        page->selectAllGraphics();
        page->rotateSelectionByDegrees(30, page->centerOfGraphicsCenters(page->selectedGraphics()));
        if (ZNRLayer* layer = page->selectedLayer()) layer->bringGraphicsToFront(page->selectedGraphics());
        document->undoManager()->undo();
    }
    try {
        (void)ns::KeyedArchiver::archivedDataWithRootObject(document->contentsForArchiving().get());
    } catch (const ns::Exception&) {
    }
    return 0;
}
