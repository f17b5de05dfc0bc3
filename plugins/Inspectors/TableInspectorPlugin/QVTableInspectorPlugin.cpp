/*
 * Supplies what the bundle's table panes share: text lookup in the plugin's strings, and a helper
 * that puts titled pages into a tab view, places that in a new window and hands the window to the
 * inspector's outlet.
 */
#include "QVTableInspectorPlugin.h"

#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "appkit/TabView.h"
#include "appkit/TabViewItem.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(QVTableInspectorPlugin)

std::string QVTableInspectorString(std::string_view key) {
    return ns::metaclassCast<QVTableInspectorPlugin>(QVTableInspectorPlugin::classObject())
        ->localizedString(key, "", "");
}

void QVBuildTabbedTablePane(ns::NibBuilder& nib, ns::TabView* tabs,
                            std::initializer_list<std::pair<const char*, ns::Ref<ns::View>>> pages, ns::Size paneSize) {
    using namespace ns;
    for (const auto& [label, view] : pages) {
        // The untranslated label is the identifier, so it stays the same in every language.
        Ref<TabViewItem> item = TabViewItem::withIdentifier(String::with(label).get());
        item->setLabel(QVTableInspectorString(label));
        item->setView(view.get());
        tabs->addTabViewItem(item.get());
    }
    Ref<View> pane = make<View>(Rect{{0, 0}, paneSize});
    pane->addSubview(tabs);
    Ref<Window> window = Window::withContentRect(Rect{{0, 0}, paneSize}, TitledWindowMask);
    // The window is held by references, so closing it must not release it as well.
    window->setReleasedWhenClosed(false);
    window->contentView()->addSubview(pane.get());
    nib.outlet(&QVInspector::setWindow, nib.add(window));
}
