/*
 * Keeps a back-and-forward list of zooms, and separately a process-wide list of standard
 * percentages read from the user defaults. A new zoom passes the enabled check and a comparison
 * with the last entry; then the entries after the selected one are cut, the zoom is appended and
 * the oldest excess is trimmed. Adding does not move the selection, so a caller that wants the new
 * zoom to be current selects it afterwards.
 */
#include "QuiveraUI/documents/window/QVZoomHistory.h"

#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include <algorithm>
#include <optional>

NS_DEFINE_CLASS(QVZoomHistory)

using namespace ns;

namespace {

constexpr const char* persistentZoomPercentagesKey = "QVPersistentZoomPercentages";

// The optional tells a list not read yet from one already read. As a function-local static it is
// built on first use, whatever the order of static initializers.
std::optional<std::vector<unsigned>>& persistentCache() {
    static std::optional<std::vector<unsigned>> cache;
    return cache;
}

[[maybe_unused]] const bool zoomHistoryResetRegistered = [] {
    addProcessReset([] { persistentCache().reset(); });
    return true;
}();

} // namespace

void QVZoomHistory::describeClass(ClassBuilder<QVZoomHistory>& b) {
    b.initialize(&QVZoomHistory::registerPersistentZoomPercentages);
    NS_METHODS(b, disableZoomHistory, enableZoomHistory, isZoomHistoryEnabled, addZoomPercentage,
               addZoomHistoryItem, discardExcessZoomHistoryItems, removeAllZoomHistoryItems, zoomHistoryItems,
               numberOfZoomHistoryItems, zoomHistoryItemAtIndex, zoomPercentageAtIndex,
               indexOfZoomHistoryItem, indexOfZoomPercentage, selectZoomHistoryItemAtIndex,
               indexOfSelectedZoomHistoryItem)
        .property("selectedZoomHistoryItem", &QVZoomHistory::selectedZoomHistoryItem,
                  &QVZoomHistory::setSelectedZoomHistoryItem)
        .method("numberOfZoomItems", &QVZoomHistory::numberOfZoomHistoryItems)
        .classMethod("_registerPersistentZoomPercentages", &QVZoomHistory::registerPersistentZoomPercentages)
        .classMethod(
            "persistentZoomPercentages", +[] {
                std::vector<Ref<Number>> numbers;
                for (unsigned percentage : persistentZoomPercentages())
                    numbers.push_back(Number::withUnsigned(percentage));
                return numbers;
            });
}

void QVZoomHistory::registerPersistentZoomPercentages() {
    Ref<MutableDictionary> defaults = make<MutableDictionary>();
    defaults->setObjectForKey(
        Array::withStrings({"25", "33", "50", "75", "100", "125", "150", "200", "300", "400"}).get(),
        persistentZoomPercentagesKey);
    UserDefaults::standardUserDefaults()->registerDefaults(defaults.get());
}

const std::vector<unsigned>& QVZoomHistory::persistentZoomPercentages() {
    auto& cache = persistentCache();
    if (cache) return *cache;
    // Registering here too keeps the read independent of whether the class initializer has run.
    // Registered values are a fallback, so a list the user has set wins.
    registerPersistentZoomPercentages();
    std::vector<unsigned> percentages;
    Ref<Object> value = UserDefaults::standardUserDefaults()->objectForKey(persistentZoomPercentagesKey);
    if (auto* array = dynamicCast<Array>(value.get()))
        for (const auto& element : array->items()) {
            // Elements that are neither text nor numbers stay 0 and are dropped, as are negative
            // values. "200", "abc", -5 and 50 leave 200 and 50; with 100 added and sorted, the
            // result is 50, 100, 200.
            int number = 0;
            if (auto* text = dynamicCast<String>(element.get()))
                number = text->intValue();
            else if (auto* n = dynamicCast<Number>(element.get()))
                number = n->intValue();
            if (number > 0) percentages.push_back(static_cast<unsigned>(number));
        }
    // Covers a missing or unusable default as well: the list is then just 100, never empty.
    if (std::find(percentages.begin(), percentages.end(), 100u) == percentages.end())
        percentages.push_back(100);
    std::sort(percentages.begin(), percentages.end());
    cache = std::move(percentages);
    return *cache;
}

void QVZoomHistory::enableZoomHistory() {
    // Tested before the count drops, so it cannot go negative. Two disables need two enables
    // before recording resumes.
    if (disabled_ == 0) raise(NSInternalInconsistencyException, "%@ underflow", "enableZoomHistory");
    --disabled_;
}

void QVZoomHistory::addZoomPercentage(unsigned percentage) {
    addZoomHistoryItem(QVZoomHistoryItem::zoomHistoryItemWithZoomPercentage(percentage).get());
}

// With 50, 75, 100 in the list and 50 selected, adding 125 cuts 75 and 100 and leaves 50, 125.
// Adding 100 again changes nothing, because it equals the last entry and the method returns before
// the cut.
void QVZoomHistory::addZoomHistoryItem(QVZoomHistoryItem* item) {
    if (!item || !isZoomHistoryEnabled()) return;
    if (!items_.empty() && items_.back()->isEqual(item)) return;
    unsigned selected = indexOfSelectedZoomHistoryItem();
    if (selected != NotFound) items_.erase(items_.begin() + selected + 1, items_.end());
    items_.emplace_back(item);
    discardExcessZoomHistoryItems();
}

void QVZoomHistory::discardExcessZoomHistoryItems() {
    if (!isZoomHistoryEnabled() || items_.size() <= maximumItems) return;
    // The size test above keeps this iterator inside the vector. With six items only the first
    // goes; if that was the selected one, it stays selected but has no index any more.
    items_.erase(items_.begin(), items_.end() - maximumItems);
}

void QVZoomHistory::removeAllZoomHistoryItems() {
    // The selected item is kept, and its index becomes NotFound.
    if (isZoomHistoryEnabled()) items_.clear();
}

QVZoomHistoryItem* QVZoomHistory::zoomHistoryItemAtIndex(unsigned index) const {
    if (index >= items_.size())
        raise(NSRangeException, "index %u beyond %u zoom history items", index, items_.size());
    return items_[index].get();
}

unsigned QVZoomHistory::zoomPercentageAtIndex(unsigned index) const {
    return zoomHistoryItemAtIndex(index)->zoomPercentage();
}

unsigned QVZoomHistory::indexOfZoomHistoryItem(QVZoomHistoryItem* item) const {
    // Finds the oldest equal item, while indexOfZoomPercentage finds the newest: in 100, 50, 100
    // with equal offsets, 100 is at 0 here and at 2 there.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->isEqual(item)) return static_cast<unsigned>(i);
    return NotFound;
}

unsigned QVZoomHistory::indexOfZoomPercentage(unsigned percentage) const {
    for (std::size_t i = items_.size(); i-- > 0;)
        if (items_[i]->zoomPercentage() == percentage) return static_cast<unsigned>(i);
    return NotFound;
}

void QVZoomHistory::setSelectedZoomHistoryItem(QVZoomHistoryItem* item) {
    if (selected_.get() != item) selected_ = Ref<QVZoomHistoryItem>(item);
}

void QVZoomHistory::selectZoomHistoryItemAtIndex(unsigned index) {
    setSelectedZoomHistoryItem(zoomHistoryItemAtIndex(index));
}

unsigned QVZoomHistory::indexOfSelectedZoomHistoryItem() const {
    // Compares pointers, since equal zooms can occur twice and only one of them is the place gone
    // back to.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == selected_.get()) return static_cast<unsigned>(i);
    return NotFound;
}

std::string QVZoomHistory::description() const {
    std::string items = "(";
    for (std::size_t i = 0; i < items_.size(); ++i)
        items += (i ? ", " : "") + items_[i]->description();
    items += ")";
    int selected = selected_ ? static_cast<int>(indexOfSelectedZoomHistoryItem()) : -1;
    return format("%@ %p items = %@ selectedIndex = %d disabled = %d", className(),
                  static_cast<const void*>(this), items, selected, disabled_);
}
