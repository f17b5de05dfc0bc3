/*
 * Edits the settings of a paragraph style in place and makes the edits reachable by selector. Tab
 * stops are kept in ascending order of location with no nil entries: replacing the list
 * establishes both, and adding or removing a tab relies on them.
 */
#include "appkit/MutableParagraphStyle.h"

#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(MutableParagraphStyle, "NSMutableParagraphStyle")

void MutableParagraphStyle::describeClass(ClassBuilder<MutableParagraphStyle>& b) {
    b.method("setParagraphStyle:", &MutableParagraphStyle::setParagraphStyle)
        NS_PROPERTIES((alignment, setAlignment), (lineBreakMode, setLineBreakMode),
                      (baseWritingDirection, setBaseWritingDirection),
                      (firstLineHeadIndent, setFirstLineHeadIndent), (headIndent, setHeadIndent),
                      (tailIndent, setTailIndent))
        NS_MEMBERS(addTabStop, removeTabStop);
}

// A nil style resets everything to default settings, with the default tab stops put in as a
// separate step.
void MutableParagraphStyle::setParagraphStyle(const ParagraphStyle* style) {
    if (style) {
        s_ = style->s_;
        return;
    }
    s_ = Settings{};
    s_.tabStops = defaultTabStops();
}

void MutableParagraphStyle::setTabStops(std::vector<Ref<TextTab>> tabs) {
    // Nil tabs must go before the sort, whose comparison dereferences both sides. The stable sort
    // leaves tabs at one location in the caller's order.
    std::erase_if(tabs, [](const Ref<TextTab>& tab) { return !tab; });
    std::stable_sort(tabs.begin(), tabs.end(), [](const Ref<TextTab>& a, const Ref<TextTab>& b) {
        return a->location() < b->location();
    });
    s_.tabStops = std::move(tabs);
}

void MutableParagraphStyle::addTabStop(TextTab* tab) {
    if (!tab) return;
    // The new tab goes after those at the same location: with tabs at 28, 56 and 56, another at 56
    // becomes the fourth.
    auto at = std::upper_bound(s_.tabStops.begin(), s_.tabStops.end(), tab->location(),
                               [](float location, const Ref<TextTab>& t) { return location < t->location(); });
    s_.tabStops.insert(at, Ref<TextTab>(tab));
}

void MutableParagraphStyle::removeTabStop(TextTab* tab) {
    if (!tab) return;
    // Matches by isEqual, so an equal tab that is another object is found too; one tab is removed
    // per call.
    auto at = std::find_if(s_.tabStops.begin(), s_.tabStops.end(),
                           [tab](const Ref<TextTab>& t) { return t->isEqual(tab); });
    if (at != s_.tabStops.end()) s_.tabStops.erase(at);
}

} // namespace ns
