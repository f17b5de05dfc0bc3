#pragma once
// A page of the preference panel: a set of preferences with an identifier and
// a user-defaults domain (empty: the application's own). A subclass overrides
// initWithIdentifierAndDomainName, calls the base, and adds its preferences;
// it is made with `init` or `initWithDomainName`, which run that and then
// register the group with the shared preference manager:
//
//   auto group = ns::make<StartupPreferenceGroup>();
//   group->init();          // or performSelector("init")
//
// Its view comes from the nib named `nibName` in the bundle of its class, or
// when there is none, is built in code: one control per preference, stacked.
// Controls are outlets named after their preference + "Control"; a subclass
// may declare them as properties, or leave them to the group, which keeps any
// such outlet itself.
#include "QVKPreferences/KLTPreference.h"
#include "appkit/TextField.h"
#include "appkit/View.h"

#include <map>
#include <string>
#include <vector>

namespace ns {
class Bundle;
}

class NS_EXPORT KLTPreferenceGroup : public ns::Object {
    NS_OBJECT(KLTPreferenceGroup, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTPreferenceGroup>& b);

    KLTPreferenceGroup* init();
    KLTPreferenceGroup* initWithDomainName(std::string domainName);
    virtual KLTPreferenceGroup* initWithIdentifierAndDomainName(std::string identifier, std::string domainName);

    const std::string& identifier() const { return identifier_; }
    const std::string& domainName() const { return domainName_; }
    // Takes the preference into the group (the preference's group becomes this one).
    void addPreference(KLTPreference* preference);
    const std::vector<ns::Ref<KLTPreference>>& preferences() const { return preferences_; }
    KLTPreference* preferenceNamed(const std::string& name) const;

    // What the panel shows: the tab's label, an application's tag, the order
    // of the tabs (lowest first), and whether the page has OK and Revert
    // buttons (with them, changes wait for OK; without, they apply at once).
    virtual std::string displayName() const { return identifier_; }
    virtual long tag() const { return 0; }
    virtual float displayOrder() const { return 0; }
    virtual bool wantsButtons() const { return true; }
    virtual std::string nibName() const { return identifier_; }
    ns::Bundle* bundle() const;

    // The page's view, loaded on first request; nil when it cannot be made.
    ns::View* view();
    void setView(ns::View* view);
    ns::Control* controlForPreference(const KLTPreference* preference);
    // Shows every preference's value in its control.
    void updateControls();
    // A slider of the default view shows its value in its label.
    void showSliderValue(const KLTPreference* preference, ns::Control* control);
    // Stores the value of every control (the OK button).
    void takeValuesFromControls();
    // The action of the controls: applies the sender's value at once unless the page has buttons.
    void controlDidChange(ns::Object* sender);

    ns::Ref<ns::Object> valueForUndefinedKey(std::string_view key) override;
    void setValueForUndefinedKey(ns::Object* value, std::string_view key) override;

protected:
    KLTPreferenceGroup() = default;

private:
    bool isControlKey(std::string_view key) const;
    void buildDefaultView();

    std::string identifier_;
    std::string domainName_;
    std::vector<ns::Ref<KLTPreference>> preferences_;
    ns::Ref<ns::View> view_;
    std::map<std::string, ns::Ref<ns::Object>, std::less<>> controls_;
    // The labels of the default view's sliders, which show the slider's value after the name.
    std::map<std::string, ns::Ref<ns::TextField>, std::less<>> sliderLabels_;
    bool viewAttempted_ = false;
};
