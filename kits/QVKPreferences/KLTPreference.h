#pragma once
// A named preference: a value kept in the user defaults (in its group's
// domain, else the application's), with a default for when none is stored.
// Each change posts two notifications on the default center and tells the
// preference's delegate:
//   "preference" + Name + "DidChange" (the name's first letter upper-cased),
//       object: the new value;
//   KLTPreferenceDidChangeNotification, object: the preference, user info
//       {"name": name, "value": new value};
//   the delegate's "preference" + Name + "DidChange:" with the first notification.
// A preference with a group shows its value in the group's control named
// after it + "Control".
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Geometry.h"
#include "foundation/values/Dictionary.h"

#include <string>

namespace ns {
class Control;
}
class KLTPreferenceGroup;

extern NS_EXPORT const char* const KLTPreferenceDidChangeNotification;
// Keys of the extra information of integer preferences.
NS_EXPORT_STRINGS(KLTPreferenceMinIntValue, KLTPreferenceMaxIntValue, KLTPreferenceZeroIsValid);

class NS_EXPORT KLTPreference : public ns::Object {
    NS_OBJECT(KLTPreference, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTPreference>& b);

    // A preference of any property-list value.
    static ns::Ref<KLTPreference> preferenceWithNameObject(std::string name, ns::Object* defaultValue);
    // A YES/NO preference (a KLTBOOLPreference).
    static ns::Ref<KLTPreference> preferenceWithNameBOOLValue(std::string name, bool defaultValue);

    const std::string& name() const { return name_; }
    ns::Object* defaultValue() const { return defaultValue_.get(); }
    ns::Dictionary* extraInfo() const { return extraInfo_.get(); }
    // The words its control shows: the name looked up in the table
    // "Preferences" of its group's bundle, then of the main bundle; the name
    // itself when neither has it.
    std::string displayName() const;

    ns::Object* delegate() const { return delegate_.get(); }
    void setDelegate(ns::Object* delegate) { delegate_ = delegate; }
    KLTPreferenceGroup* group() const { return group_.get(); }
    void setGroup(KLTPreferenceGroup* group);

    // The stored value, else the default.
    ns::Ref<ns::Object> object() const;
    // Stores the value as this kind of preference takes it (validatedValue);
    // nothing happens, and nothing is posted, when that is the current value.
    // A value that is not a property list raises NSInvalidArgumentException.
    void setObject(ns::Object* value);
    // Forgets the stored value, so the default shows again.
    void resetToDefault();

    bool BOOLValue() const;
    int intValue() const;
    double doubleValue() const;
    std::string stringValue() const;
    void setBOOLValue(bool value);
    void setIntValue(int value);

    // "preference" + Name + "DidChange".
    std::string changeNotificationName() const;

    // The control a default preference view shows it in, and the exchange of
    // values with a control (switches, sliders, text fields).
    virtual ns::Ref<ns::Control> makeControl(ns::Rect frame) const;
    // Whether that control shows the display name itself (a switch's title);
    // else a page puts a label before it.
    virtual bool controlShowsDisplayName() const { return false; }
    virtual void updateControl(ns::Control* control) const;
    void takeValueFromControl(ns::Control* control);

protected:
    KLTPreference(std::string name, ns::Object* defaultValue, ns::Dictionary* extraInfo);
    // The value as this kind stores it; the base takes any value.
    virtual ns::Ref<ns::Object> validatedValue(ns::Object* value) const;

private:
    // Whether a stored value may stand for this preference, whose default is `defaultValue`.
    static bool holdsKindOf(const ns::Object* stored, const ns::Object* defaultValue);
    static std::string kindName(const ns::Object* value);
    void didChange();
    std::string domainName() const;

    std::string name_;
    ns::Ref<ns::Object> defaultValue_;
    ns::Ref<ns::Dictionary> extraInfo_;
    ns::Weak<ns::Object> delegate_;
    ns::Weak<KLTPreferenceGroup> group_;
    // A stored value of the wrong kind is reported once, not at every read.
    mutable bool reportedWrongKind_ = false;
};
