/*
 * Shows the groups' pages in a tab view and routes OK and Revert to the group of the selected tab.
 * Opening the panel loads the window once, rebuilds the tabs from the manager's groups, refreshes
 * the controls and then sets the buttons, each step relying on the one before. Tabs and groups are
 * matched by identifier string, so groups need distinct identifiers to be told apart. Stored
 * values are touched only through the groups.
 */
#include "QVKPreferences/KLTPreferencePanel.h"

#include "QVKPreferences/KLTPreferenceManager.h"
#include "appkit/Button.h"
#include "appkit/Nib.h"
#include "appkit/Panel.h"
#include "appkit/RowLayout.h"
#include "appkit/TabView.h"
#include "appkit/TabViewItem.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"

#include <algorithm>

NS_DEFINE_CLASS(KLTPreferencePanel)

void KLTPreferencePanel::describeClass(ns::ClassBuilder<KLTPreferencePanel>& b) {
    NS_METHODS(b, orderFront, selectedGroup, ok, revert);
    b.method("tabView:didSelectTabViewItem:", &KLTPreferencePanel::tabViewDidSelectTabViewItem);
}

namespace {

constexpr const char* panelNibName = "KLTPreferencePanel";

// The panel as built in code, in a plain panel.
void buildPanel(ns::NibBuilder& nib) {
    KLTBuildPreferencePanelNib(nib, [](ns::Rect rect, unsigned style) -> ns::Ref<ns::Window> {
        return ns::Panel::withContentRect(rect, style);
    });
}

} // namespace

void KLTBuildPreferencePanelNib(ns::NibBuilder& nib,
                                const std::function<ns::Ref<ns::Window>(ns::Rect, unsigned)>& makeWindow) {
    auto* window =
        nib.add(makeWindow(ns::MakeRect(200, 200, 480, 400), ns::TitledWindowMask | ns::ClosableWindowMask));
    window->setTitle("Preferences");
    auto* tabs = nib.add(ns::make<ns::TabView>(ns::MakeRect(0, 0, 0, 0)));
    auto button = [&](const char* title) {
        auto* made = nib.add(ns::make<ns::Button>(ns::MakeRect(0, 0, 90, 24)));
        made->setTitle(title);
        return made;
    };
    auto* ok = button("OK");
    // Return presses OK.
    ok->setKeyEquivalent("\r");
    auto* revert = button("Revert");
    // The layout gives the tab view and buttons their places; the rectangles they were made with
    // carry no position.
    ns::RowLayout({.margin = 12, .rowSpacing = 12, .columnSpacing = 12})
        .fillingRow(tabs)
        .trailingRow({ok, revert})
        .apply(window->contentView());
    nib.outlet(&KLTPreferencePanel::setWindow, window);
    nib.outlet(&KLTPreferencePanel::setTabView, tabs);
    nib.outlet(&KLTPreferencePanel::setOkButton, ok);
    nib.outlet(&KLTPreferencePanel::setRevertButton, revert);
    nib.action(ok, NS_ACTION(KLTPreferencePanel::ok));
    nib.action(revert, NS_ACTION(KLTPreferencePanel::revert));
}

KLTPreferencePanel::KLTPreferencePanel(KLTPreferenceManager* manager) : manager_(manager) {}

void KLTPreferencePanel::setTabView(ns::TabView* tabView) {
    tabView_ = ns::Ref<ns::TabView>(tabView);
    // Connecting the outlet also makes the panel the delegate, which is how the buttons learn of a
    // tab change.
    if (tabView_) tabView_->setDelegate(this);
}

void KLTPreferencePanel::loadWindow() {
    if (window_) return;
    // Registers the built-in version only if the name is still free at first load, so an
    // application's own nib wins if registered before then.
    if (!ns::Nib::isRegistered(panelNibName)) ns::Nib::registerNib(panelNibName, buildPanel);
    // The window and tab view are required, and later steps use them unchecked. The two buttons
    // may be missing.
    if (!ns::Nib::loadNibNamed(panelNibName, this) || !window_ || !tabView_)
        ns::raise(ns::NSInternalInconsistencyException, "the nib %@ gives the preference panel no window or tab view",
                  panelNibName);
}

void KLTPreferencePanel::reloadTabs() {
    ns::Ref<KLTPreferenceManager> manager = manager_.strong();
    if (!manager) return;
    std::string selected;
    // The identifier is copied before the tabs are removed, because selectedGroup reads the tab
    // view's current selection.
    if (KLTPreferenceGroup* group = selectedGroup()) selected = group->identifier();
    while (tabView_->numberOfTabViewItems() > 0) tabView_->removeTabViewItem(tabView_->tabViewItemAtIndex(0));
    for (const auto& group : manager->preferenceGroups()) {
        // Asked before view(), so a refused group does not have its page made here.
        if (!manager->shouldLoadNibForPreferenceGroup(group.get())) continue;
        ns::View* page = group->view();
        if (!page) continue;
        auto item = ns::TabViewItem::withIdentifier(ns::String::with(group->identifier()).get());
        item->setLabel(group->displayName());
        // Its size as built, before the tab view fits it to its room.
        naturalPageSizes_.try_emplace(group->identifier(), page->frame().size);
        item->setView(page);
        tabView_->addTabViewItem(item.get());
    }
    // Nothing was selected on the first opening, so the tab view's own choice stands then.
    if (!selected.empty()) tabView_->selectTabViewItemWithIdentifier(ns::String::with(selected).get());
    fitTallestPage();
}

void KLTPreferencePanel::fitTallestPage() {
    if (!window_ || !tabView_) return;
    // Every page shows whole: the window grows (its top staying) until the tallest and widest page fits.
    ns::Size needed{0, 0};
    // The sizes were stored with try_emplace, which keeps the first one for each identifier. A
    // later reload, when the tab view may have resized the page, does not replace it.
    for (const auto& [identifier, size] : naturalPageSizes_) {
        needed.width = std::max(needed.width, size.width);
        needed.height = std::max(needed.height, size.height);
    }
    ns::Size room = tabView_->contentRect().size;
    // A 400 by 500 page in a room of 456 by 300 gives wider 0 and taller 200. Negative differences
    // become 0, so the window never shrinks here.
    float wider = std::max(0.0f, needed.width - room.width), taller = std::max(0.0f, needed.height - room.height);
    if (wider == 0 && taller == 0) return;
    ns::Rect frame = window_->frame();
    frame.size.width += wider;
    frame.size.height += taller;
    // The origin is the bottom-left corner, so lowering it by the added height keeps the top edge
    // in place.
    frame.origin.y -= taller;
    window_->setFrame(frame, window_->isVisible());
}

KLTPreferenceGroup* KLTPreferencePanel::selectedGroup() const {
    ns::Ref<KLTPreferenceManager> manager = manager_.strong();
    ns::TabViewItem* item = tabView_ ? tabView_->selectedTabViewItem() : nullptr;
    if (!manager || !item || !item->identifier()) return nullptr;
    const std::string* identifier = item->identifier()->textIfString();
    // The list is a temporary copy, but the manager's own references keep the returned group
    // alive.
    for (const auto& group : manager->preferenceGroups())
        if (identifier && group->identifier() == *identifier) return group.get();
    return nullptr;
}

void KLTPreferencePanel::updateButtons() {
    KLTPreferenceGroup* group = selectedGroup();
    bool buttons = group && group->wantsButtons();
    for (ns::Button* button : {okButton_.get(), revertButton_.get()}) {
        // A nib may leave out either button.
        if (!button) continue;
        button->setHidden(!buttons);
        // Hiding alone is not relied on: a disabled OK does not answer the Return key on a page
        // without buttons.
        button->setEnabled(buttons);
    }
}

void KLTPreferencePanel::orderFront() {
    loadWindow();
    reloadTabs();
    // view() fills the controls only when it makes the page, so a reopened panel is refreshed
    // here. Edits not confirmed with OK are dropped.
    if (ns::Ref<KLTPreferenceManager> manager = manager_.strong())
        for (const auto& group : manager->preferenceGroups()) group->updateControls();
    updateButtons();
    window_->makeKeyAndOrderFront(this);
}

void KLTPreferencePanel::ok(ns::Object*) {
    // Only the selected page is stored; edits on other tabs stay in their controls.
    if (KLTPreferenceGroup* group = selectedGroup()) group->takeValuesFromControls();
}

void KLTPreferencePanel::revert(ns::Object*) {
    if (KLTPreferenceGroup* group = selectedGroup()) group->updateControls();
}

void KLTPreferencePanel::tabViewDidSelectTabViewItem(ns::TabView*, ns::TabViewItem*) { updateButtons(); }
