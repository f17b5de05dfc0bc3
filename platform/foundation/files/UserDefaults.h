#pragma once
// User defaults: values looked up by key through a list of domains: the
// command line ("-Key value"), the application's persistent domain, the global
// persistent domain, and the registered defaults. Persistent domains are
// property-list files in the user's defaults folder, one per domain name
// (<name>.plist), written atomically by `synchronize`. A file that cannot be
// read is reported and moved aside, so it is never silently overwritten; one
// that cannot be opened (permissions), or moved aside, is left in place and
// its domain is not saved. A file that is a link keeps its link: the new
// contents replace the link's target atomically.
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"
#include "foundation/runtime/Object.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

NS_EXPORT_STRINGS(NSGlobalDomain, NSArgumentDomain, NSRegistrationDomain);

class NS_EXPORT UserDefaults : public Object {
    NS_OBJECT(UserDefaults, Object)

    // The application's defaults: its domain is named after the main bundle's
    // identifier (the program's name without one), its files live in
    // userDefaultsDirectory().
    static UserDefaults* standardUserDefaults();

    const std::string& applicationDomainName() const { return applicationDomain_; }
    // The file that holds a persistent domain. Names that are not plain file
    // names raise NSInvalidArgumentException.
    std::string pathForPersistentDomain(std::string_view domainName) const;

    Ref<Object> objectForKey(std::string_view key);
    // A string, or a number's text; nothing for other values.
    std::optional<std::string> stringForKey(std::string_view key);
    // Numbers and the texts "YES"/"NO"/"true"/"1" as the platform read them; false when absent.
    bool boolForKey(std::string_view key);
    long long integerForKey(std::string_view key);
    float floatForKey(std::string_view key);
    double doubleForKey(std::string_view key);
    Ref<Array> arrayForKey(std::string_view key);
    Ref<Dictionary> dictionaryForKey(std::string_view key);
    Ref<Data> dataForKey(std::string_view key);

    // Writes into the application's persistent domain; a nil value removes the
    // key. Values must be property lists (NSInvalidArgumentException otherwise).
    void setObjectForKey(Object* value, std::string_view key);
    void setBoolForKey(bool value, std::string_view key);
    void setIntegerForKey(long long value, std::string_view key);
    void setFloatForKey(float value, std::string_view key);
    void setDoubleForKey(double value, std::string_view key);
    void removeObjectForKey(std::string_view key);

    // Adds to the registration domain, the last place looked.
    void registerDefaults(const Dictionary* defaults);
    // A copy of a persistent domain (the application's, NSGlobalDomain or any
    // other by name), or nil when it has no values.
    Ref<Dictionary> persistentDomainForName(std::string_view domainName);
    void setPersistentDomainForName(const Dictionary* domain, std::string_view domainName);
    void removePersistentDomainForName(std::string_view domainName);
    // Every value visible through the search list.
    Ref<Dictionary> dictionaryRepresentation();

    // The command line's "-Key value" pairs; a value written as a property
    // list ("(50, 100)") is read as one, anything else is its own text.
    static Ref<Dictionary> argumentDomainFromArguments(const std::vector<std::string>& arguments);

    // Writes the changed persistent domains and rereads the others when their
    // files changed. False when a file could not be written (logged).
    bool synchronize();

protected:
    // Defaults of `applicationDomain` kept in `folder`.
    UserDefaults(std::string applicationDomain, std::string folder);

private:
    struct Domain {
        Ref<MutableDictionary> values;
        bool dirty = false;
        bool fileSeen = false;
        std::int64_t fileSize = 0;
        double fileTime = 0;
        // The domain's file could not be taken in and is still in its place
        // (unreadable, or corrupt with no free name to set it aside): it is
        // never written over or removed.
        bool fileKept = false;
    };
    Domain& domain(std::string_view name);
    void load(const std::string& name, Domain& domain);
    bool write(const std::string& name, Domain& domain);
    const Dictionary* argumentDomain();
    Object* lookup(std::string_view key);

    std::string applicationDomain_;
    std::string folder_;
    std::map<std::string, Domain, std::less<>> persistent_;
    Ref<MutableDictionary> registration_ = make<MutableDictionary>();
    Ref<Dictionary> arguments_;
};

} // namespace ns
