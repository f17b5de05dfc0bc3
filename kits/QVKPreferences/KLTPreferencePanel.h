#pragma once
// The preference panel: one tab per preference group, in display order, and
// OK and Revert buttons for the groups that want them. Its window comes from
// the nib "KLTPreferencePanel" (outlets window, tabView, okButton,
// revertButton; actions ok: and revert:), which an application may register
// itself; without one it is built in code.
#include "appkit/Button.h"
#include "appkit/TabView.h"
#include "appkit/Window.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/runtime/Weak.h"

#include "foundation/values/Geometry.h"

#include <map>
#include <string>

#include <functional>

namespace ns {
class NibBuilder;
class TabViewItem;
}
class KLTPreferenceGroup;
class KLTPreferenceManager;

class NS_EXPORT KLTPreferencePanel : public ns::Object {
    NS_OBJECT(KLTPreferencePanel, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTPreferencePanel>& b);

    NS_OUTLET(ns::Window, window, setWindow)
    ns::TabView* tabView() const { return tabView_.get(); }
    void setTabView(ns::TabView* tabView);
    NS_OUTLET(ns::Button, okButton, setOkButton)
    NS_OUTLET(ns::Button, revertButton, setRevertButton)

    // Brings the tabs up to date with the registered groups, shows the values
    // and brings the panel to the front as the key window.
    void orderFront();
    // The group of the selected tab.
    KLTPreferenceGroup* selectedGroup() const;
    void ok(ns::Object* sender);
    void revert(ns::Object* sender);
    // Tab view delegate: the buttons follow the selected group.
    void tabViewDidSelectTabViewItem(ns::TabView* tabView, ns::TabViewItem* item);

protected:
    explicit KLTPreferencePanel(KLTPreferenceManager* manager);

private:
    void loadWindow();
    void reloadTabs();
    void fitTallestPage();
    std::map<std::string, ns::Size> naturalPageSizes_;
    void updateButtons();

    ns::Weak<KLTPreferenceManager> manager_;
    ns::Ref<ns::Window> window_;
    ns::Ref<ns::TabView> tabView_;
    ns::Ref<ns::Button> okButton_;
    ns::Ref<ns::Button> revertButton_;
};

// Builds the panel's nib: the window `makeWindow` makes from a content
// rectangle and style (an application may use a panel class of its own),
// holding a tab view above OK and Revert, connected to the nib's owner.
NS_EXPORT void KLTBuildPreferencePanelNib(ns::NibBuilder& nib,
                                          const std::function<ns::Ref<ns::Window>(ns::Rect, unsigned)>& makeWindow);
