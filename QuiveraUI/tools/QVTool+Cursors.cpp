// The tools' cursors: made once from the framework's images and kept.
#include "QuiveraUI/tools/QVTool.h"

#include "QuiveraUI/QuiveraUIFramework.h"

#include "foundation/files/Bundle.h"
#include "foundation/runtime/Exception.h"

#include <map>

using namespace ns;

namespace {

// Hot spots passed to cursorNamedHotSpot, such as {7, 7}, are points within a square of this size.
constexpr Size cursorSize{16, 16};

// Built on first use and kept until the program ends; the map's references keep alive the cursors
// that are handed out as plain pointers.
std::map<std::string, Ref<Cursor>, std::less<>>& cursorCache() {
    static std::map<std::string, Ref<Cursor>, std::less<>> cursors;
    return cursors;
}

} // namespace

// Looks in the framework's own bundle, whatever class the tool has. A missing bundle, a missing
// file and an image that cannot be read all end in the same exception, so a caller never gets
// null.
Ref<Image> QVTool::Meta::imageForCursorNamed(const std::string& name) const {
    Bundle* bundle = Bundle::bundleForClass(QuiveraUIFramework::classObject());
    std::optional<std::string> path = bundle ? bundle->pathForImageResource(name) : std::nullopt;
    Ref<Image> image = path ? Image::initByReferencingFile(*path) : nullptr;
    if (!image || !image->isValid())
        raise(NSInternalInconsistencyException, "Can't find %@ %@ - path '%@'", "_imageForCursorNamed:", name,
              path.value_or(""));
    // Scaling is switched on before the size is set, so that the picture itself shrinks or grows
    // with it.
    if (image->size() != cursorSize) {
        image->setScalesWhenResized(true);
        image->setSize(cursorSize);
    }
    return image;
}

// The name alone is the key: a later call with the same name and another hot spot gets the first
// cursor, first hot spot included. When loading raises, nothing has been stored yet, and the next
// call tries again.
Cursor* QVTool::Meta::cursorNamedHotSpot(const std::string& name, Point hotSpot) const {
    auto& cursors = cursorCache();
    if (auto found = cursors.find(name); found != cursors.end()) return found->second.get();
    Ref<Cursor> cursor = Cursor::cursorWithImage(imageForCursorNamed(name).get(), hotSpot);
    return cursors.emplace(name, std::move(cursor)).first->second.get();
}

Cursor* QVTool::Meta::openHandCursor() const {
    return Cursor::openHandCursor();
}

Cursor* QVTool::Meta::closedHandCursor() const {
    return Cursor::closedHandCursor();
}

Cursor* QVTool::Meta::crossCursor() const {
    return Cursor::crosshairCursor();
}

Cursor* QVTool::Meta::rotateCursor() const {
    return cursorNamedHotSpot("RotateCursor", {7, 7});
}

Cursor* QVTool::Meta::minifyCursor() const {
    return cursorNamedHotSpot("MinifyCursor", {6, 6});
}

Cursor* QVTool::Meta::magnifyCursor() const {
    return cursorNamedHotSpot("MagnifyCursor", {6, 6});
}

Cursor* QVTool::Meta::resizeCursorV() const {
    return cursorNamedHotSpot("ResizeCursorV", {7, 7});
}

Cursor* QVTool::Meta::resizeCursorH() const {
    return cursorNamedHotSpot("ResizeCursorH", {7, 7});
}

Cursor* QVTool::Meta::resizeCursor() const {
    return cursorNamedHotSpot("ResizeCursor", {7, 7});
}

Cursor* QVTool::Meta::XCursor() const {
    return cursorNamedHotSpot("XCursor", {7, 7});
}

// The flag allows one push at a time, so repeated calls during a drag need just one popXCursor to
// bring the former cursor back.
void QVTool::pushXCursor() {
    if (haveXCursor_) return;
    metaclassCast<QVTool>(isa())->XCursor()->push();
    haveXCursor_ = true;
}

void QVTool::popXCursor() {
    if (!haveXCursor_) return;
    Cursor::popCursor();
    haveXCursor_ = false;
}

// A tool without a cursor leaves the one now showing as it is.
void QVTool::setCursor() {
    if (Cursor* shown = cursor()) shown->set();
}
