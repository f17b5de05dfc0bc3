/*
 * Presents report groups as leaf rows, reading the group and model path from the represented
 * dictionary whenever they are needed. Title and drag data both start from reportGroup(), so a row
 * without a group has an empty title and writes nothing to the pasteboard. The row image is a
 * single scaled copy shared by the cells, dropped at a process reset and made again at the next
 * use.
 */
#include "QuiveraUIReporting/QVDatabaseEntityBrowserCell.h"

#include "QuiveraUIReporting/QuiveraUIReportingFramework.h"

#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "appkit/AttributedString.h"
#include "appkit/Image.h"
#include "appkit/Pasteboard.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>

const char* const QVDatabaseEntityBrowserCellReportGroupKey = "ReportGroup";
const char* const QVDatabaseEntityBrowserCellModelPathKey = "ModelPath";

NS_DEFINE_CLASS(QVDatabaseEntityBrowserCell)

using namespace ns;

namespace {

// Returned by reference so that the reset handler and scaledEntityImage() work on the same image.
// Being local, the static is ready whenever it is first asked for, whatever the order of
// initialisation.
Ref<Image>& entityCellScaledImage() {
    static Ref<Image> image;
    return image;
}

// The value is never read; the constant exists so that its initialiser registers the handler at
// load time.
[[maybe_unused]] const bool entityCellResetRegistered = [] {
    addProcessReset([] { entityCellScaledImage() = nullptr; });
    return true;
}();

} // namespace

std::string QVIndentedReportGroupName(const std::string& name, const std::string& keyPath) {
    // Components are dots plus one, so an empty path needs its own case to give 0. "orders.items"
    // has 2 components and is indented 4 spaces; 6 components would give 12 and are held to 10.
    std::size_t components = keyPath.empty() ? 0 : std::count(keyPath.begin(), keyPath.end(), '.') + 1;
    return std::string(std::min<std::size_t>(2 * components, 10), ' ') + name;
}

void QVDatabaseEntityBrowserCell::describeClass(ClassBuilder<QVDatabaseEntityBrowserCell>& b) {
    NS_METHODS(b, reportGroup, scaledEntityImage).method("ModelPath", &QVDatabaseEntityBrowserCell::modelPath);
}

QVDatabaseEntityBrowserCell::QVDatabaseEntityBrowserCell(const std::string& title) : KLTCustomBrowserCell(title) {
    setCanDragOut(true);
    setCanDragOutFromCellBody(true);
}

Image* QVDatabaseEntityBrowserCell::scaledEntityImage() {
    Ref<Image>& scaled = entityCellScaledImage();
    if (!scaled)
        if (Image* shared = QuiveraUIReportingFramework::entityImage()) {
            // Resizing the shared image would also change it for its other users, such as
            // draggedImageWithFrame(), so a copy is scaled. If there is no image yet, nothing is
            // stored and the next call tries again.
            scaled = dynamicCast<Image>(shared->copy().get());
            if (scaled) {
                scaled->setScalesWhenResized(true);
                scaled->setSize(metaclassCast<KLTCustomBrowserCell>(classObject())->sizeForRepresentingImages());
            }
        }
    return scaled.get();
}

void QVDatabaseEntityBrowserCell::setCellAttributesForRepresentedObject(Object*) {
    setLeaf(true);
}

Object* QVDatabaseEntityBrowserCell::rowEntry(const char* key) const {
    auto* row = dynamicCast<Dictionary>(representedObject());
    return row ? row->objectForKey(key) : nullptr;
}

ZNRBaseReportGroup* QVDatabaseEntityBrowserCell::reportGroup() const {
    return dynamicCast<ZNRBaseReportGroup>(rowEntry(QVDatabaseEntityBrowserCellReportGroupKey));
}

Object* QVDatabaseEntityBrowserCell::modelPath() const {
    return rowEntry(QVDatabaseEntityBrowserCellModelPathKey);
}

std::string QVDatabaseEntityBrowserCell::stringValue() const {
    ZNRBaseReportGroup* group = reportGroup();
    return group ? QVIndentedReportGroupName(group->name(), group->keyPath()) : std::string();
}

Ref<AttributedString> QVDatabaseEntityBrowserCell::attributedStringForRepresentedObject(Object* object) const {
    // The text comes from the cell's own represented object and only the attributes from the
    // argument, so both should be the same row.
    return AttributedString::with(stringValue(), stringAttributesForRepresentedObject(object).get());
}

Ref<Image> QVDatabaseEntityBrowserCell::draggedImageWithFrame(Rect) {
    return Ref<Image>(QuiveraUIReportingFramework::entityImage());
}

Ref<Array> QVDatabaseEntityBrowserCell::pasteboardTypes() const {
    return Array::withStrings({QuiveraEngineReportGroupNamePasteboardType});
}

void QVDatabaseEntityBrowserCell::setDataForDragPasteboard(Pasteboard* pasteboard) {
    ZNRBaseReportGroup* group = reportGroup();
    if (!pasteboard || !group) return;
    // The plain name is written, not stringValue(), whose indentation would keep it from matching
    // the group's name.
    pasteboard->setString(group->name(), QuiveraEngineReportGroupNamePasteboardType);
}
