/*
 * Answers key lookups from layered dictionaries and keeps the persistent ones in step with their
 * files. A persistent domain is read from disk the first time `domain` is asked for it and then
 * stays in `persistent_`. Setters change that copy in memory and mark it dirty, and nothing
 * reaches the disk until `synchronize` runs. `synchronize` writes dirty domains and compares the
 * file stamps of the others to decide whether to load them again. `load` and `write` share the
 * `fileKept` flag, which protects a file whose contents could not be taken in.
 */
#include "foundation/files/UserDefaults.h"

#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/time/Date.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/MainThread.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/RegularFile.h"
#include "foundation/runtime/Log.h"
#include "foundation/values/Number.h"
#include "foundation/files/ProcessInfo.h"
#include "foundation/plist/PropertyListFiles.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/text/String.h"
#include "foundation/text/XMLCharacters.h"
#include "foundation/files/SystemFolders.h"

#include <chrono>
#include <filesystem>
#include <unordered_set>

NS_DEFINE_CLASS_NAMED(ns::UserDefaults, "NSUserDefaults")

namespace ns {

NS_DEFINE_STRINGS(NSGlobalDomain, NSArgumentDomain, NSRegistrationDomain);

namespace {

// Collections already checked are in `checked`: values may share them, and
// checking each once keeps the walk linear.
bool isPropertyList(const Object* object, std::unordered_set<const Object*>& checked) {
    // Nothing is no property list, whether passed in directly or found inside a collection.
    if (!object) return false;
    if (ns::dynamicCast<const String>(object) || ns::dynamicCast<const Number>(object) ||
        ns::dynamicCast<const Data>(object) || ns::dynamicCast<const Date>(object))
        return true;
    if (auto* array = ns::dynamicCast<const Array>(object)) {
        // Already met means accepted or still being walked. True is right in both cases, because
        // the first failure ends the whole walk with false. It also stops a collection that
        // contains itself from recursing forever.
        if (!checked.insert(object).second) return true;
        for (const Ref<Object>& item : *array)
            if (!isPropertyList(item.get(), checked)) return false;
        return true;
    }
    if (auto* dictionary = ns::dynamicCast<const Dictionary>(object)) {
        if (!checked.insert(object).second) return true;
        // Keys must be strings; other objects may be fine as values but not here.
        for (const auto& [key, value] : *dictionary)
            if (!ns::dynamicCast<const String>(key.get()) || !isPropertyList(value.get(), checked)) return false;
        return true;
    }
    return false;
}

bool isPropertyList(const Object* object) {
    std::unordered_set<const Object*> checked;
    return isPropertyList(object, checked);
}

// Whether any key or string below `object` holds what XML cannot (control
// characters, invalid UTF-8): values read from another program's file may.
bool holdsTextXMLCannotHold(const Object* object, std::unordered_set<const Object*>& checked) {
    if (auto* text = ns::dynamicCast<const String>(object)) return firstCharacterXMLCannotHold(text->string()).has_value();
    if (auto* array = ns::dynamicCast<const Array>(object)) {
        // The answer for a known collection is false here: had it held such text, the walk would
        // have ended with true already.
        if (!checked.insert(object).second) return false;
        for (const Ref<Object>& item : *array)
            if (holdsTextXMLCannotHold(item.get(), checked)) return true;
    } else if (auto* dictionary = ns::dynamicCast<const Dictionary>(object)) {
        if (!checked.insert(object).second) return false;
        for (const auto& [key, value] : *dictionary)
            if (holdsTextXMLCannotHold(key.get(), checked) || holdsTextXMLCannotHold(value.get(), checked)) return true;
    }
    return false;
}

// Domains are written as XML, unless their text cannot be: the binary form
// holds any text, so the values are kept rather than refused.
PropertyListFormat formatForDomain(const Dictionary* values) {
    std::unordered_set<const Object*> checked;
    return holdsTextXMLCannotHold(values, checked) ? PropertyListFormat::Binary : PropertyListFormat::XML;
}

// The file that was there when a domain was read or written, to notice changes by others.
struct FileStamp {
    // These initial values are also the stamp of a missing file.
    bool exists = false;
    std::int64_t size = 0;
    double time = 0;
};

FileStamp stampOf(const std::string& path) {
    auto attributes = FileManager::defaultManager()->attributesOfItemAtPath(path, true);
    if (!attributes) return {};
    return {true, static_cast<std::int64_t>(attributes->size),
            attributes->modificationDate->timeIntervalSinceReferenceDate()};
}

// Moves an unreadable file to the first free "<file>.corrupt", "<file>.corrupt-2", ... name.
std::string setAside(const std::string& path) {
    auto* fm = FileManager::defaultManager();
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        std::string aside = path + ".corrupt" + (attempt == 1 ? std::string() : "-" + std::to_string(attempt));
        // A taken name is passed over, so files set aside earlier survive. With "a.plist.corrupt"
        // present, the next one becomes "a.plist.corrupt-2".
        if (fm->attributesOfItemAtPath(aside, false)) continue;
        // An empty result tells `load` that the file is still in its place, as it does when all
        // 1000 names are taken.
        return fm->moveItemAtPath(path, aside) ? aside : std::string();
    }
    return {};
}

// The file a write to `path` must replace: the end of its chain of links, so
// that the link itself stays (a user may keep defaults elsewhere and link them).
std::string fileBehindLinks(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path current = path;
    // The bound ends a circle of links. A link to a missing file ends the loop at that missing
    // path, so a write creates the target and leaves the link alone.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(current, error)); ++hops) {
        fs::path target = fs::read_symlink(current, error);
        if (error) break;
        // A relative target counts from the folder of the link, not the working directory:
        // /a/x.plist pointing to ../b/y.plist gives /a/../b/y.plist, tidied below to /b/y.plist.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current.lexically_normal().string();
}

// Atomic writes go through ".<file>.XXXXXX" beside the file. One left by a
// process killed mid-write is removed; one younger than a minute may belong
// to a write under way in another process, and stays.
void removeAbandonedTemporaryFiles(const std::string& file) {
    namespace fs = std::filesystem;
    std::string prefix = "." + path::lastPathComponent(file) + ".";
    std::error_code error;
    auto now = fs::file_time_type::clock::now();
    // The error_code forms make a missing or unreadable folder end the loop quietly. That is the
    // normal case on a first save, since `write` calls this before it creates the defaults folder.
    for (fs::directory_iterator it(fs::path(file).parent_path(), error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        // The exact length matters as much as the prefix. For "a.plist" the prefix ".a.plist." has
        // 9 characters, so a name must have 15; longer names that start alike are left alone.
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
        std::error_code ignored;
        // is_regular_file looks through links, so links need a test of their own to be left out.
        if (!it->is_regular_file(ignored) || it->is_symlink(ignored)) continue;
        if (now - it->last_write_time(ignored) < std::chrono::minutes(1)) continue;
        fs::remove(it->path(), ignored);
    }
}

} // namespace

// Touches no file; each persistent domain is read when first needed.
UserDefaults::UserDefaults(std::string applicationDomain, std::string folder)
    : applicationDomain_(std::move(applicationDomain)), folder_(std::move(folder)) {}

UserDefaults* UserDefaults::standardUserDefaults() {
    assertMainThread("the standard user defaults");
    // This reference is held until the process ends, which keeps valid both the pointer handed to
    // callers and the one captured by the reset below.
    static Ref<UserDefaults> shared = [] {
        std::string name = Bundle::mainBundle()->bundleIdentifier();
        if (name.empty()) name = ProcessInfo::processInfo()->processName();
        Ref<UserDefaults> made = make<UserDefaults>(name, userDefaultsDirectory());
        // Values not yet written are dropped; the files are read again on next use.
        addProcessReset([defaults = made.get()] {
            // Destroys the domains, so references obtained from `domain` must not be kept across a
            // reset.
            defaults->persistent_.clear();
            defaults->registration_ = make<MutableDictionary>();
            // Null makes `argumentDomain` parse the command line again.
            defaults->arguments_ = nullptr;
            // Asked for again, so that a changed $QUIVERA_HOME or $XDG_CONFIG_HOME takes effect.
            defaults->folder_ = userDefaultsDirectory();
        });
        return made;
    }();
    return shared.get();
}

std::string UserDefaults::pathForPersistentDomain(std::string_view domainName) const {
    // Decided before the checks below, because this file's name starts with a dot. A domain called
    // ".GlobalPreferences" would map to the same file, and the dot rule refuses it.
    if (domainName == NSGlobalDomain) return path::appendingComponent(folder_, ".GlobalPreferences.plist");
    // A slash could lead out of the defaults folder, and a NUL would cut the path short in system
    // calls.
    if (domainName.empty() || domainName.starts_with('.') || domainName.find('/') != std::string_view::npos ||
        domainName.find('\0') != std::string_view::npos)
        raise(NSInvalidArgumentException, "%@ is not a valid defaults domain name", std::string(domainName));
    return path::appendingComponent(folder_, std::string(domainName) + ".plist");
}

// Replaces whatever the domain held, unsaved changes included; `synchronize` therefore calls it
// for clean domains alone. Every failure leaves an empty dictionary, so lookups carry on with the
// next domain.
void UserDefaults::load(const std::string& name, Domain& domain) {
    std::string path = pathForPersistentDomain(name);
    // Taken before the contents are read. If another program changes the file in between, the
    // recorded stamp is the older one, and the next `synchronize` sees a difference and reads
    // again.
    FileStamp stamp = stampOf(path);
    domain.values = make<MutableDictionary>();
    domain.dirty = false;
    domain.fileKept = false;
    domain.fileSeen = stamp.exists;
    domain.fileSize = stamp.size;
    domain.fileTime = stamp.time;
    // No file simply means an empty domain, with nothing to report.
    if (!stamp.exists) return;
    std::string problem;
    // The default options follow links and refuse files above 1 GiB.
    auto bytes = readRegularFile(path, {}, &problem);
    if (!bytes) {
        // Not corrupt, just out of reach (permissions, not a plain file): the
        // user's values may well be fine, so the file stays as it is.
        domain.fileKept = true;
        Log("The defaults file %@ cannot be read (%@); it is left in place and the domain is not saved", path,
            problem);
        return;
    }
    // Two failures end at `setAside` below: data the parser rejects, which raises, and a valid
    // property list whose top level is something other than a dictionary. A good file returns from
    // inside the block.
    try {
        Ref<Object> plist = PropertyListSerialization::propertyListWithData(*bytes);
        if (auto values = dynamicCast<Dictionary>(plist)) {
            domain.values->addEntriesFromDictionary(values);
            return;
        }
        problem = "it does not hold a dictionary";
    } catch (const Exception& e) {
        problem = e.reason();
    }
    std::string aside = setAside(path);
    domain.fileSeen = false;
    if (aside.empty()) {
        domain.fileKept = true;
        Log("The defaults file %@ is unreadable (%@) and could not be moved aside; it is kept and the domain is not saved",
            path, problem);
    } else {
        Log("The defaults file %@ is unreadable (%@); it was moved to %@", path, problem, aside);
    }
}

// Finds or loads a domain. The reference stays valid while others are added, since a std::map
// doesn't move its elements; `dictionaryRepresentation` depends on that. Checking the name before
// the insertion matters because a raise from `load` would leave an entry whose `values` is null.
UserDefaults::Domain& UserDefaults::domain(std::string_view name) {
    auto it = persistent_.find(name);
    if (it != persistent_.end()) return it->second;
    pathForPersistentDomain(name); // refuses bad names before anything is kept
    Domain& made = persistent_[std::string(name)];
    load(std::string(name), made);
    return made;
}

// Clears `dirty` on success alone, so a domain that could not be saved is tried again by the next
// `synchronize`.
bool UserDefaults::write(const std::string& name, Domain& domain) {
    std::string path = pathForPersistentDomain(name);
    if (domain.fileKept) {
        // Looked up again at each attempt: once the user has moved or deleted the file, saving
        // resumes with the values in memory.
        if (FileManager::defaultManager()->attributesOfItemAtPath(path, false)) {
            Log("Cannot save the defaults domain %@: its file %@ could not be read and is kept", name, path);
            return false;
        }
        domain.fileKept = false; // the user took it away
    }
    std::string error;
    // Resolved first because both the cleanup and the atomic replacement work in the folder of the
    // real file, which may be far from `folder_` when a link is involved.
    std::string target = fileBehindLinks(path);
    removeAbandonedTemporaryFiles(target);
    bool ok;
    // An emptied domain loses its file, unless the file is a link: that is kept, with an empty domain behind it.
    if (domain.values->count() == 0 && target == path) {
        // Having no file to remove is a success too, as when a key is set and removed again before
        // the first save.
        ok = !FileManager::defaultManager()->attributesOfItemAtPath(path, false) ||
             FileManager::defaultManager()->removeItemAtPath(path, &error);
    } else {
        // An exception becomes an ordinary failure here, so one bad domain doesn't keep
        // `synchronize` from reaching the rest.
        try {
            ok = FileManager::defaultManager()->createDirectoryAtPath(folder_, true, &error) &&
                 writePropertyListToFile(domain.values, target, true, formatForDomain(domain.values), &error);
        } catch (const Exception& e) {
            ok = false;
            error = e.reason();
        }
    }
    if (!ok) {
        Log("Cannot save the defaults domain %@: %@", name, error);
        return false;
    }
    // Stamped anew so that the next `synchronize` doesn't mistake this write for a change by
    // another program. After a removal the stamp records a missing file.
    FileStamp stamp = stampOf(path);
    domain.dirty = false;
    domain.fileSeen = stamp.exists;
    domain.fileSize = stamp.size;
    domain.fileTime = stamp.time;
    return true;
}

// A dirty domain is written without a look at its stamp, so its values in memory replace what
// another program wrote meanwhile. Clean domains take over the contents of the changed file.
bool UserDefaults::synchronize() {
    bool ok = true;
    for (auto& [name, domain] : persistent_) {
        if (domain.dirty) {
            // `write` stands on the left so that it runs even after an earlier domain has failed.
            ok = write(name, domain) && ok;
            continue;
        }
        FileStamp stamp = stampOf(pathForPersistentDomain(name));
        if (stamp.exists != domain.fileSeen || stamp.size != domain.fileSize || stamp.time != domain.fileTime)
            load(name, domain);
    }
    return ok;
}

Ref<Dictionary> UserDefaults::argumentDomainFromArguments(const std::vector<std::string>& arguments) {
    auto values = make<MutableDictionary>();
    // Starts after the program's name and stops before the last argument, which has no value to
    // follow it: in "app -Size 12 -Open", `Size` gets a value and "-Open" is ignored.
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" and names with two dashes are no keys. They consume nothing, so the argument
        // after them is examined in its own right.
        if (argument.size() < 2 || argument[0] != '-' || argument[1] == '-') continue;
        // Advancing `i` uses up the value even if it looks like a key: "app -A -B x" gives `A` the
        // text "-B", and `B` is not set.
        const std::string& text = arguments[++i];
        Ref<Object> value;
        try {
            value = PropertyListSerialization::propertyListWithData(Data::with(text)->span());
        } catch (const Exception&) {
        }
        // Reached with null when the parser raised, which is how plain text is told from a
        // property list.
        if (!value) value = String::with(text).get();
        // Drops the dash, so "-Size" is stored under "Size".
        values->setObjectForKey(value, std::string_view(argument).substr(1));
    }
    return values.get();
}

const Dictionary* UserDefaults::argumentDomain() {
    // Parsed on first use and kept, since the arguments are consulted on every lookup.
    if (!arguments_) arguments_ = argumentDomainFromArguments(ProcessInfo::processInfo()->arguments());
    return arguments_.get();
}

// The first domain that has the key wins, whatever the type of its value. The pointer is borrowed
// from that domain and may dangle once the key is changed or the domain reloaded, so callers use
// it at once or wrap it in a Ref.
Object* UserDefaults::lookup(std::string_view key) {
    if (Object* value = argumentDomain()->objectForKey(key)) return value;
    if (Object* value = domain(applicationDomain_).values->objectForKey(key)) return value;
    if (Object* value = domain(NSGlobalDomain).values->objectForKey(key)) return value;
    return registration_->objectForKey(key);
}

Ref<Object> UserDefaults::objectForKey(std::string_view key) { return lookup(key); }

// The typed getters convert what `lookup` finds and don't search on when the type is wrong. With
// an array in the application's domain and a string registered for the same key, the result is
// nothing, not the registered string.
std::optional<std::string> UserDefaults::stringForKey(std::string_view key) {
    Object* value = lookup(key);
    if (auto* text = ns::dynamicCast<String>(value)) return text->string();
    if (auto* number = ns::dynamicCast<Number>(value)) return number->stringValue();
    return std::nullopt;
}

bool UserDefaults::boolForKey(std::string_view key) {
    Object* value = lookup(key);
    if (auto* number = ns::dynamicCast<Number>(value)) return number->boolValue();
    if (auto* text = ns::dynamicCast<String>(value)) return text->boolValue();
    return false;
}

// Text is converted as well, which command-line values need when they arrive as strings. Absent
// keys and other types give 0.
long long UserDefaults::integerForKey(std::string_view key) {
    Object* value = lookup(key);
    if (auto* number = ns::dynamicCast<Number>(value)) return number->longLongValue();
    if (auto* text = ns::dynamicCast<String>(value)) return text->longLongValue();
    return 0;
}

double UserDefaults::doubleForKey(std::string_view key) {
    Object* value = lookup(key);
    if (auto* number = ns::dynamicCast<Number>(value)) return number->doubleValue();
    if (auto* text = ns::dynamicCast<String>(value)) return text->doubleValue();
    return 0;
}

// Goes through double, so the result is rounded to float precision.
float UserDefaults::floatForKey(std::string_view key) { return static_cast<float>(doubleForKey(key)); }

// Null when the key is absent or holds another type; no conversion is tried.
Ref<Array> UserDefaults::arrayForKey(std::string_view key) { return Ref<Array>(ns::dynamicCast<Array>(lookup(key))); }

Ref<Dictionary> UserDefaults::dictionaryForKey(std::string_view key) {
    return Ref<Dictionary>(ns::dynamicCast<Dictionary>(lookup(key)));
}

Ref<Data> UserDefaults::dataForKey(std::string_view key) { return Ref<Data>(ns::dynamicCast<Data>(lookup(key))); }

void UserDefaults::setObjectForKey(Object* value, std::string_view key) {
    if (!value) {
        removeObjectForKey(key);
        return;
    }
    // Checked before the domain is touched, so a refused value leaves it unchanged and clean.
    // Accepting it would put an object into the domain that cannot be written to a file.
    if (!isPropertyList(value))
        raise(NSInvalidArgumentException, "Attempt to insert non-property list object %@ for key %@",
              value->description(), std::string(key));
    Domain& application = domain(applicationDomain_);
    // The copy is stored instead of the caller's object, which the caller may go on changing.
    application.values->setObjectForKey(value->copy(), key);
    application.dirty = true;
}

// The scalar setters wrap their value in a Number and share the path above, including the dirty
// mark.
void UserDefaults::setBoolForKey(bool value, std::string_view key) { setObjectForKey(Number::withBool(value), key); }
void UserDefaults::setIntegerForKey(long long value, std::string_view key) {
    setObjectForKey(Number::withInt(value), key);
}
void UserDefaults::setFloatForKey(float value, std::string_view key) { setObjectForKey(Number::withFloat(value), key); }
void UserDefaults::setDoubleForKey(double value, std::string_view key) {
    setObjectForKey(Number::withDouble(value), key);
}

void UserDefaults::removeObjectForKey(std::string_view key) {
    Domain& application = domain(applicationDomain_);
    // An absent key leaves the domain clean and spares a needless write. Removal uncovers lower
    // domains: with 5 set here and 3 registered, the key reads as 3 afterwards.
    if (!application.values->objectForKey(key)) return;
    application.values->removeObjectForKey(key);
    application.dirty = true;
}

void UserDefaults::registerDefaults(const Dictionary* defaults) {
    // Registered values live in memory alone, outside `persistent_`, so `synchronize` doesn't save
    // them and they must be registered in every run.
    if (defaults) registration_->addEntriesFromDictionary(defaults);
}

Ref<Dictionary> UserDefaults::persistentDomainForName(std::string_view domainName) {
    Domain& found = domain(domainName);
    if (found.values->count() == 0) return nullptr;
    // A copy, so that later changes to the domain don't alter what the caller holds, nor the
    // reverse.
    return dynamicCast<Dictionary>(found.values->copy());
}

void UserDefaults::setPersistentDomainForName(const Dictionary* values, std::string_view domainName) {
    if (!values || !isPropertyList(values))
        raise(NSInvalidArgumentException, "the persistent domain %@ must be a property-list dictionary",
              std::string(domainName));
    Domain& target = domain(domainName);
    // Replaces instead of merging: a domain with keys a and b that is given b and c ends up with b
    // and c.
    target.values->removeAllObjects();
    target.values->addEntriesFromDictionary(values);
    target.dirty = true;
}

void UserDefaults::removePersistentDomainForName(std::string_view domainName) {
    Domain& target = domain(domainName);
    // The emptied entry stays in `persistent_`, because erasing it would make the next lookup load
    // the old file again. Being dirty and empty, it has `write` remove the file later.
    target.values->removeAllObjects();
    target.dirty = true;
}

Ref<Dictionary> UserDefaults::dictionaryRepresentation() {
    auto all = make<MutableDictionary>();
    // Listed from weakest to strongest, the reverse of `lookup`, since a later layer overwrites
    // keys of an earlier one. A key registered as 1, set to 2 by the application and given as 3 on
    // the command line comes out as 3, as `lookup` would answer.
    const Dictionary* layers[] = {registration_.get(), domain(NSGlobalDomain).values.get(),
                                  domain(applicationDomain_).values.get(), argumentDomain()};
    for (const Dictionary* layer : layers) all->addEntriesFromDictionary(layer);
    return all;
}

} // namespace ns
