/*
 * Keeps a named value in the user defaults and passes changes on to its control, the notification
 * center and its delegate. The value is not cached: the getters go through object(), which reads
 * the defaults, falls back to the default value and runs a stored one through validatedValue. The
 * setters, resetToDefault and takeValueFromControl all end in setObject, which validates,
 * compares, stores and, on a real change, calls didChange. The group decides the domain for both
 * reading and storing, so it should be set before the value is first used.
 */
#include "QVKPreferences/KLTPreference.h"

#include "QVKPreferences/KLTBOOLPreference.h"
#include "QVKPreferences/KLTPreferenceGroup.h"
#include "appkit/Control.h"
#include "appkit/TextField.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"
#include "foundation/values/Data.h"
#include "foundation/values/Number.h"
#include "foundation/text/String.h"

NS_DEFINE_STRINGS(KLTPreferenceDidChangeNotification, KLTPreferenceMinIntValue, KLTPreferenceMaxIntValue,
                  KLTPreferenceZeroIsValid);

NS_DEFINE_CLASS(KLTPreference)

void KLTPreference::describeClass(ns::ClassBuilder<KLTPreference>& b) {
    NS_METHODS(b, name, defaultValue, extraInfo, displayName, object, resetToDefault, BOOLValue, intValue, doubleValue,
               stringValue, setBOOLValue, setIntValue, changeNotificationName, takeValueFromControl);
    b.property("delegate", &KLTPreference::delegate, &KLTPreference::setDelegate)
        .method("setObject:", &KLTPreference::setObject)
        .classMethod("preferenceWithName:object:", &KLTPreference::preferenceWithNameObject)
        .classMethod("preferenceWithName:BOOLValue:", &KLTPreference::preferenceWithNameBOOLValue);
}

KLTPreference::KLTPreference(std::string name, ns::Object* defaultValue, ns::Dictionary* extraInfo)
    : name_(std::move(name)), defaultValue_(defaultValue), extraInfo_(extraInfo) {}

ns::Ref<KLTPreference> KLTPreference::preferenceWithNameObject(std::string name, ns::Object* defaultValue) {
    return ns::make<KLTPreference>(std::move(name), defaultValue, nullptr);
}

ns::Ref<KLTPreference> KLTPreference::preferenceWithNameBOOLValue(std::string name, bool defaultValue) {
    return ns::make<KLTBOOLPreference>(std::move(name), defaultValue);
}

std::string KLTPreference::displayName() const {
    ns::Bundle* main = ns::Bundle::mainBundle();
    KLTPreferenceGroup* owner = group();
    ns::Bundle* own = owner ? owner->bundle() : nullptr;
    if (own && own != main) {
        // The name is also passed as the fallback text, so getting it back means the group's
        // bundle has no title of its own, and the main bundle is asked next.
        std::string title = own->localizedStringForKey(name_, name_, "Preferences");
        if (title != name_) return title;
    }
    return main->localizedStringForKey(name_, name_, "Preferences");
}

void KLTPreference::setGroup(KLTPreferenceGroup* group) { group_ = group; }

std::string KLTPreference::domainName() const {
    KLTPreferenceGroup* owner = group();
    return owner ? owner->domainName() : std::string();
}

namespace {

// Numbers and texts stand for each other (the command line gives every value
// as text); lists, dictionaries and data must be what the default is.
bool preferenceValueIsScalar(const ns::Object* value) {
    return ns::dynamicCast<const ns::Number>(value) || value->textIfString();
}

} // namespace

// With a number as default, the text "12" is accepted but a list is not. Without a default there
// is nothing to compare with and any kind passes; this also keeps a null default away from
// kindName.
bool KLTPreference::holdsKindOf(const ns::Object* stored, const ns::Object* defaultValue) {
    if (!defaultValue) return true;
    if (preferenceValueIsScalar(defaultValue)) return preferenceValueIsScalar(stored);
    return kindName(stored) == kindName(defaultValue);
}

std::string KLTPreference::kindName(const ns::Object* value) {
    if (ns::dynamicCast<const ns::Number>(value)) return "a number";
    if (value->textIfString()) return "a text";
    if (ns::dynamicCast<const ns::Array>(value)) return "a list";
    if (ns::dynamicCast<const ns::Dictionary>(value)) return "a dictionary";
    if (ns::dynamicCast<const ns::Data>(value)) return "data";
    return "a " + value->className();
}

ns::Ref<ns::Object> KLTPreference::object() const {
    ns::UserDefaults* defaults = ns::UserDefaults::standardUserDefaults();
    std::string domain = domainName();
    ns::Ref<ns::Object> stored;
    // Without a group, or with one whose domain name is empty, the value is looked up in the
    // application's own defaults; store() makes the same choice, and the two must agree or a value
    // set would not be read back.
    if (domain.empty()) {
        stored = defaults->objectForKey(name_);
    } else if (ns::Ref<ns::Dictionary> values = defaults->persistentDomainForName(domain)) {
        stored = ns::Ref<ns::Object>(values->objectForKey(name_));
    }
    if (!stored) return defaultValue_;
    if (!holdsKindOf(stored.get(), defaultValue_.get())) {
        if (!reportedWrongKind_)
            ns::Log("The preference %@ holds %@ where %@ is expected; it is ignored and the default used", name_,
                    kindName(stored.get()), kindName(defaultValue_.get()));
        reportedWrongKind_ = true;
        return defaultValue_;
    }
    // Validated again on reading, because the defaults can be changed without setObject. The
    // default value is returned above without this step.
    return validatedValue(stored.get());
}

namespace {

void store(const std::string& domain, const std::string& key, ns::Object* value) {
    ns::UserDefaults* defaults = ns::UserDefaults::standardUserDefaults();
    if (domain.empty()) {
        if (value)
            defaults->setObjectForKey(value, key);
        else
            defaults->removeObjectForKey(key);
        return;
    }
    auto values = ns::make<ns::MutableDictionary>();
    // Setting a persistent domain replaces it whole, so the old entries are copied first; without
    // them, storing one preference would erase the others in its domain.
    if (ns::Ref<ns::Dictionary> old = defaults->persistentDomainForName(domain)) values->addEntriesFromDictionary(old.get());
    if (value)
        values->setObjectForKey(value, key);
    else
        values->removeObjectForKey(key);
    defaults->setPersistentDomainForName(values.get(), domain);
}

bool sameValue(ns::Object* a, ns::Object* b) { return a == b || (a && b && a->isEqual(b)); }

} // namespace

void KLTPreference::setObject(ns::Object* value) {
    // Validation comes before the comparison, so what counts is the value as it would be stored:
    // at a maximum of 10 with 10 current, setting 50 is no change. A null value stands for the
    // default in the comparison and removes the stored entry when the two differ.
    ns::Ref<ns::Object> validated = value ? validatedValue(value) : ns::Ref<ns::Object>();
    ns::Ref<ns::Object> old = object();
    if (sameValue(old.get(), validated ? validated.get() : defaultValue_.get())) {
        // Nothing is posted here, yet the value is still written: choosing a value equal to the
        // default makes it a stored one, which then holds even if the default later changes.
        if (validated) store(domainName(), name_, validated.get());
        return;
    }
    store(domainName(), name_, validated.get());
    didChange();
}

void KLTPreference::resetToDefault() { setObject(nullptr); }

ns::Ref<ns::Object> KLTPreference::validatedValue(ns::Object* value) const { return ns::Ref<ns::Object>(value); }

bool KLTPreference::BOOLValue() const { return ns::fromObject<bool>(object().get()); }
int KLTPreference::intValue() const { return ns::fromObject<int>(object().get()); }
double KLTPreference::doubleValue() const { return ns::fromObject<double>(object().get()); }
std::string KLTPreference::stringValue() const {
    ns::Ref<ns::Object> value = object();
    if (!value) return {};
    // The text belongs to the object, which the local reference keeps alive until the copy is
    // made.
    const std::string* text = value->textIfString();
    return text ? *text : value->description();
}
void KLTPreference::setBOOLValue(bool value) { setObject(ns::toObject(value).get()); }
void KLTPreference::setIntValue(int value) { setObject(ns::toObject(value).get()); }

std::string KLTPreference::changeNotificationName() const {
    std::string capitalised = name_;
    // Only a plain ASCII letter is raised: "volume" gives "preferenceVolumeDidChange", while a
    // name that starts with a digit or a capital is used as it stands.
    if (!capitalised.empty() && capitalised[0] >= 'a' && capitalised[0] <= 'z') capitalised[0] -= 'a' - 'A';
    return "preference" + capitalised + "DidChange";
}

// Call this after storing, since it reads the new value back through object(). The control is
// brought up to date first, then come the notification named after the preference, the general one
// and the delegate, so listeners find the control already showing the new value.
void KLTPreference::didChange() {
    // A listener may release the last reference to this preference, whose members are still needed
    // for the later steps.
    ns::Ref<KLTPreference> keepAlive(this);
    ns::Ref<ns::Object> value = object();
    if (KLTPreferenceGroup* owner = group())
        if (ns::Control* control = owner->controlForPreference(this)) {
            updateControl(control);
            owner->showSliderValue(this, control);
        }
    ns::NotificationCenter* center = ns::NotificationCenter::defaultCenter();
    std::string name = changeNotificationName();
    auto notification = ns::Notification::notificationWithName(name, value.get());
    center->postNotificationName(name, value.get());
    auto info = ns::make<ns::MutableDictionary>();
    info->setObjectForKey(ns::String::with(name_).get(), "name");
    // After a reset of a preference without a default there is no value, and the entry is left
    // out.
    if (value) info->setObjectForKey(value.get(), "value");
    center->postNotificationName(KLTPreferenceDidChangeNotification, this, info.get());
    // The delegate's method takes the notification as its argument, hence the colon; a delegate
    // that does not implement it is passed over.
    ns::SEL delegateCall(name + ":");
    if (ns::Ref<ns::Object> listener = delegate_.strong(); listener && listener->respondsToSelector(delegateCall))
        listener->performSelector(delegateCall, notification.get());
}

ns::Ref<ns::Control> KLTPreference::makeControl(ns::Rect frame) const {
    auto field = ns::make<ns::TextField>(frame);
    field->setEditable(true);
    return field;
}

void KLTPreference::updateControl(ns::Control* control) const { control->setStringValue(stringValue()); }

void KLTPreference::takeValueFromControl(ns::Control* control) {
    // A control without an object value passes null on, which setObject treats as a return to the
    // default. On a change, didChange writes the validated value back to the group's control, so a
    // number beyond the limits is corrected there.
    if (control) setObject(control->objectValue());
}
