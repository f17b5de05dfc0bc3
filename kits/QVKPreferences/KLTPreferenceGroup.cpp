/*
 * Holds an ordered list of preferences and finds the control for each by a key made from its name.
 * The page is made on the first call to view(), from a nib or in code, and its controls are then
 * looked up with valueForKey either way. updateControls carries stored values to the controls,
 * takeValuesFromControls carries them back, and controlDidChange handles one control in between.
 * Preferences must be added before the first view() call for the page built in code to include
 * them.
 */
#include "QVKPreferences/KLTPreferenceGroup.h"

#include "QVKPreferences/KLTPreferenceManager.h"
#include "appkit/Control.h"
#include "appkit/Nib.h"
#include "appkit/RowLayout.h"
#include "appkit/Slider.h"
#include "appkit/TextField.h"
#include "appkit/View.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"

NS_DEFINE_CLASS(KLTPreferenceGroup)

void KLTPreferenceGroup::describeClass(ns::ClassBuilder<KLTPreferenceGroup>& b) {
    NS_METHODS(b, init, initWithDomainName, identifier, domainName, addPreference, preferences, displayName, tag,
               displayOrder, wantsButtons, nibName, updateControls, takeValuesFromControls, controlDidChange);
    b.method("initWithIdentifier:andDomainName:", &KLTPreferenceGroup::initWithIdentifierAndDomainName)
        .method("preferenceNamed:", &KLTPreferenceGroup::preferenceNamed)
        .property("view", &KLTPreferenceGroup::view, &KLTPreferenceGroup::setView);
}

KLTPreferenceGroup* KLTPreferenceGroup::init() { return initWithDomainName({}); }

KLTPreferenceGroup* KLTPreferenceGroup::initWithDomainName(std::string domainName) {
    // The class name becomes the identifier, and so also the default displayName and nibName. The
    // call is virtual, so a subclass has added its preferences by the time the group is
    // registered.
    KLTPreferenceGroup* group = initWithIdentifierAndDomainName(className(), std::move(domainName));
    if (group) KLTPreferenceManager::sharedPreferenceManager()->addPreferenceGroup(group);
    return group;
}

// Called directly, this does not register the group with the manager.
KLTPreferenceGroup* KLTPreferenceGroup::initWithIdentifierAndDomainName(std::string identifier, std::string domainName) {
    identifier_ = std::move(identifier);
    domainName_ = std::move(domainName);
    return this;
}

void KLTPreferenceGroup::addPreference(KLTPreference* preference) {
    // Only null and the same object are refused. Another preference with a name already in use is
    // appended, and preferenceNamed goes on returning the earlier one.
    if (!preference || preferenceNamed(preference->name()) == preference) return;
    preference->setGroup(this);
    preferences_.emplace_back(preference);
}

KLTPreference* KLTPreferenceGroup::preferenceNamed(const std::string& name) const {
    for (const auto& preference : preferences_)
        if (preference->name() == name) return preference.get();
    return nullptr;
}

// isa() is the object's own class, so a subclass in another bundle has its nib looked up there.
ns::Bundle* KLTPreferenceGroup::bundle() const { return ns::Bundle::bundleForClass(isa()); }

ns::View* KLTPreferenceGroup::view() {
    // The flag is set before any work, so a nib that supplies no view is not loaded again on the
    // next request. A view given earlier through setView skips both the loading and the first
    // updateControls.
    if (!view_ && !viewAttempted_) {
        viewAttempted_ = true;
        std::string nib = nibName();
        // The group is the nib's owner. The page is built in code both when the nib is not
        // registered and when loading it fails.
        if (!ns::Nib::isRegistered(nib, bundle()) || !ns::Nib::loadNibNamedInBundle(nib, this, bundle()))
            buildDefaultView();
        updateControls();
    }
    return view_.get();
}

void KLTPreferenceGroup::setView(ns::View* view) { view_ = ns::Ref<ns::View>(view); }

void KLTPreferenceGroup::buildDefaultView() {
    // Switches carry their title; other controls get a label before them.
    ns::RowLayout form;
    for (const auto& preference : preferences_) {
        ns::Ref<ns::Control> control = preference->makeControl(ns::MakeRect(0, 0, 0, 20));
        setTargetAction(control.get(), this, NS_ACTION(KLTPreferenceGroup::controlDidChange));
        ns::Ref<ns::TextField> label;
        if (!preference->controlShowsDisplayName())
            label = ns::RowLayout::label(preference->displayName() + ":");
        // The label is sized once, with four digits as room: "Volume" is measured as "Volume:
        // 0000", and showSliderValue later puts in "Volume: 35" without resizing.
        if (label && ns::dynamicCast<ns::Slider>(control.get())) {
            // Room for the value the label shows after the name.
            label->setStringValue(preference->displayName() + ": 0000");
            label->sizeToFit();
            sliderLabels_[preference->name()] = label;
        }
        form.row(label.get(), control.get());
        // A property declared by a subclass takes the control; otherwise the key ends up in
        // setValueForUndefinedKey, which stores it in controls_.
        setValueForKey(control.get(), preference->name() + "Control");
    }
    auto page = ns::make<ns::View>(ns::MakeRect(0, 0, 400, form.fittingHeight()));
    form.apply(page.get());
    view_ = page;
}

// Null when the outlet is unset or holds something other than a control; the loops below pass over
// such preferences.
ns::Control* KLTPreferenceGroup::controlForPreference(const KLTPreference* preference) {
    ns::Ref<ns::Object> control = valueForKey(preference->name() + "Control");
    return ns::dynamicCast<ns::Control>(control.get());
}

void KLTPreferenceGroup::updateControls() {
    for (const auto& preference : preferences_)
        if (ns::Control* control = controlForPreference(preference.get())) {
            preference->updateControl(control);
            // Must follow updateControl, because the label text is read back from the control.
            showSliderValue(preference.get(), control);
        }
}

void KLTPreferenceGroup::showSliderValue(const KLTPreference* preference, ns::Control* control) {
    auto label = sliderLabels_.find(preference->name());
    if (label != sliderLabels_.end())
        label->second->setStringValue(preference->displayName() + ": " + std::to_string(control->intValue()));
}

void KLTPreferenceGroup::takeValuesFromControls() {
    for (const auto& preference : preferences_)
        if (ns::Control* control = controlForPreference(preference.get())) preference->takeValueFromControl(control);
}

void KLTPreferenceGroup::controlDidChange(ns::Object* sender) {
    for (const auto& preference : preferences_)
        if (controlForPreference(preference.get()) == sender) {
            showSliderValue(preference.get(), ns::dynamicCast<ns::Control>(sender));
            // On a page with buttons only the label follows the slider; the new value waits in the
            // control until OK stores it or Revert overwrites it.
            if (!wantsButtons()) preference->takeValueFromControl(ns::dynamicCast<ns::Control>(sender));
        }
}

bool KLTPreferenceGroup::isControlKey(std::string_view key) const {
    // "VolumeControl" has 13 characters, and dropping the last 7 leaves "Volume". ends_with is
    // tested first, so the subtraction cannot wrap below zero.
    return key.ends_with("Control") && preferenceNamed(std::string(key.substr(0, key.size() - 7)));
}

ns::Ref<ns::Object> KLTPreferenceGroup::valueForUndefinedKey(std::string_view key) {
    if (!isControlKey(key)) return Object::valueForUndefinedKey(key);
    auto found = controls_.find(key);
    // A known preference without a control reads as null instead of reaching the base class as an
    // undefined key.
    return found == controls_.end() ? nullptr : found->second;
}

void KLTPreferenceGroup::setValueForUndefinedKey(ns::Object* value, std::string_view key) {
    // The preference must already be in the group when its outlet is set, or the key is passed to
    // the base class.
    if (!isControlKey(key)) return Object::setValueForUndefinedKey(value, key);
    controls_[std::string(key)] = ns::Ref<ns::Object>(value);
}
