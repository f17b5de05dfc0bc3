/*
 * Passes pasteboard contents to and from the current PasteboardServer, and keeps on this side the
 * owners that promised data for declared types. A read first asks the server; if the type is
 * declared but has no data, the owner is called, stores the data through this same object, and the
 * server is asked again. Owners count only while the server's change count equals the one recorded
 * with them, so a declaration made elsewhere silently retires them.
 */
#include "appkit/Pasteboard.h"

#include "appkit/PasteboardServer.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

#include <algorithm>
#include <map>
#include <unistd.h>

namespace ns {

NS_DEFINE_CLASS_NAMED(Pasteboard, "NSPasteboard")

namespace {

std::map<std::string, Ref<Pasteboard>>& pasteboards() {
    static std::map<std::string, Ref<Pasteboard>> named = [] {
        // Registered once, when the map is first used. The callback calls pasteboards() again when
        // it runs, by which time the map exists.
        addProcessReset([] { pasteboards().clear(); });
        return std::map<std::string, Ref<Pasteboard>>{};
    }();
    return named;
}

bool contains(const std::vector<std::string>& types, const std::string& type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

void Pasteboard::describeClass(ClassBuilder<Pasteboard>& b) {
    NS_METHODS(b, generalPasteboard, pasteboardWithName, pasteboardWithUniqueName)
        NS_MEMBERS(name, changeCount, types)
        .method("declareTypes:owner:", &Pasteboard::declareTypes)
        .method("addTypes:owner:", &Pasteboard::addTypes)
        .method(
            "availableTypeFromArray:",
            +[](Pasteboard* self, Array* types) -> Ref<Object> {
                // The C++ method answers "" for no match, which becomes nil for callers by
                // selector.
                std::string type = self->availableTypeFromArray(stringsOf(types));
                return type.empty() ? nullptr : Ref<Object>(String::with(type));
            })
        .method("setData:forType:", &Pasteboard::setData)
        .method("dataForType:", &Pasteboard::dataForType)
        .method(
            "setString:forType:",
            +[](Pasteboard* self, String* string, std::string type) {
                return string && self->setString(string->string(), type);
            })
        .method("stringForType:", &Pasteboard::stringForType)
        .method("setPropertyList:forType:", &Pasteboard::setPropertyList)
        NS_MEMBERS(propertyListForType, releaseGlobally);
}

Pasteboard* Pasteboard::generalPasteboard() {
    return pasteboardWithName(NSGeneralPboard);
}

Pasteboard* Pasteboard::pasteboardWithName(const std::string& name) {
    // operator[] adds an empty Ref for a new name, which the next line fills. The map holds the
    // reference; callers borrow the pointer.
    Ref<Pasteboard>& pasteboard = pasteboards()[name];
    if (!pasteboard) pasteboard = make<Pasteboard>(name);
    return pasteboard.get();
}

Pasteboard* Pasteboard::pasteboardWithUniqueName() {
    static unsigned next = 0;
    std::string name;
    do {
        // The process id keeps apart programs that share a server, and the counter keeps apart
        // names within this one: process 4210 starts with "NSUniquePboard-4210-1". A name is
        // passed over if this process has an object for it or the server holds types under it.
        name = "NSUniquePboard-" + std::to_string(::getpid()) + "-" + std::to_string(++next);
    } while (pasteboards().count(name) || !PasteboardServer::current().types(name).empty());
    return pasteboardWithName(name);
}

int Pasteboard::changeCount() const {
    return PasteboardServer::current().changeCount(name_);
}

int Pasteboard::declareTypes(const std::vector<std::string>& types, Object* owner) {
    // The old owners are set aside first, since they are told only after the new ones are in
    // place.
    std::vector<Owner> previous = std::move(owners_);
    int count = PasteboardServer::current().declareTypes(name_, types);
    owners_.clear();
    if (owner) owners_.push_back({Weak<Object>(owner), types});
    ownersChangeCount_ = count;
    // Told after the new contents are in place, so an owner that looks sees them.
    std::vector<Object*> told;
    // An owner may be listed several times through addTypes but is told once. One that has gone
    // away, or that is also the new owner, is not told. The strong reference keeps each alive
    // during its call.
    for (const Owner& old : previous) {
        Ref<Object> object = old.object.strong();
        if (!object || object.get() == owner ||
            std::find(told.begin(), told.end(), object.get()) != told.end())
            continue;
        told.push_back(object.get());
        if (object->respondsToSelector("pasteboardChangedOwner:"))
            object->performSelector("pasteboardChangedOwner:", this);
    }
    return count;
}

int Pasteboard::addTypes(const std::vector<std::string>& types, Object* owner) {
    PasteboardServer& server = PasteboardServer::current();
    // Must come before the count is updated below, or owners made stale by a declaration elsewhere
    // would count as current again.
    if (ownersChangeCount_ != server.changeCount(name_)) owners_.clear(); // declared anew elsewhere
    // Read before the types are added; afterwards every one would look present. With A present,
    // adding A, B, B makes the owner answerable for B alone, and A stays with whoever declared it.
    std::vector<std::string> present = server.types(name_);
    int count = server.addTypes(name_, types);
    ownersChangeCount_ = count;
    std::vector<std::string> added;
    for (const std::string& type : types)
        if (!contains(present, type) && !contains(added, type)) added.push_back(type);
    if (owner && !added.empty()) owners_.push_back({Weak<Object>(owner), added});
    return count;
}

std::vector<std::string> Pasteboard::types() const {
    return PasteboardServer::current().types(name_);
}

std::string Pasteboard::availableTypeFromArray(const std::vector<std::string>& wanted) const {
    std::vector<std::string> held = types();
    for (const std::string& type : wanted)
        if (contains(held, type)) return type;
    return {};
}

bool Pasteboard::setData(const Data* data, const std::string& type) {
    if (!data) return false;
    // The bytes go into a new Data, so the server does not share the caller's object. The server
    // answers false for an undeclared type.
    return PasteboardServer::current().setData(
        name_, type, make<Data>(std::vector<std::uint8_t>(data->span().begin(), data->span().end())));
}

Object* Pasteboard::ownerOfType(const std::string& type) const {
    // A differing count means that the contents were replaced since these owners were recorded, so
    // none of them may be asked.
    if (ownersChangeCount_ != changeCount()) return nullptr;
    for (const Owner& owner : owners_)
        if (contains(owner.types, type)) return owner.object.get();
    return nullptr;
}

Ref<Data> Pasteboard::dataForType(const std::string& type) {
    PasteboardServer& server = PasteboardServer::current();
    if (Ref<Data> data = server.data(name_, type)) return data;
    if (!contains(server.types(name_), type) || contains(providing_, type)) return nullptr;
    // Held by a Ref so that the owner survives its own callback.
    Ref<Object> owner(ownerOfType(type));
    if (!owner || !owner->respondsToSelector("pasteboard:provideDataForType:")) return nullptr;
    // An owner that reads the type while providing it gets nil, not a loop.
    providing_.push_back(type);
    try {
        owner->performSelector("pasteboard:provideDataForType:", this, String::with(type).get());
    } catch (...) {
        // The mark must go on failure too; otherwise later reads would take the type as still
        // being provided and answer nil without asking the owner.
        providing_.erase(std::find(providing_.begin(), providing_.end(), type));
        throw;
    }
    providing_.erase(std::find(providing_.begin(), providing_.end(), type));
    // The owner hands its data over by setData, so the result is read back from the server. If it
    // stored nothing this is nil, and the next read asks again.
    return server.data(name_, type);
}

bool Pasteboard::setString(const std::string& string, const std::string& type) {
    return setData(Data::with(std::string_view(string)).get(), type);
}

Ref<String> Pasteboard::stringForType(const std::string& type) {
    Ref<Data> data = dataForType(type);
    if (!data) return nullptr;
    return String::with(std::string(data->view()));
}

bool Pasteboard::setPropertyList(Object* plist, const std::string& type) {
    // An undeclared type is refused before the work of serializing.
    if (!plist || !contains(types(), type)) return false;
    Ref<Data> data;
    try {
        data = PropertyListSerialization::dataWithPropertyList(plist, PropertyListFormat::XML);
    } catch (const Exception&) {
        return false;
    }
    return data && setData(data.get(), type);
}

Ref<Object> Pasteboard::propertyListForType(const std::string& type) {
    // Outside the try block, so an exception thrown by an owner reaches the caller; only a failure
    // to parse is turned into nil.
    Ref<Data> data = dataForType(type);
    if (!data) return nullptr;
    try {
        return PropertyListSerialization::propertyListWithData(data->span());
    } catch (const Exception&) {
        return nullptr;
    }
}

void Pasteboard::releaseGlobally() {
    // The map may hold the last reference, and erasing it below would otherwise destroy this
    // object while the method runs.
    Ref<Pasteboard> keep(this);
    PasteboardServer::current().release(name_);
    owners_.clear();
    // Matches no count of LocalPasteboardServer, which are 0 or more. The owners are dropped
    // without being told.
    ownersChangeCount_ = -1;
    auto found = pasteboards().find(name_);
    // After an earlier release the name may belong to a newer object, which must stay registered.
    if (found != pasteboards().end() && found->second.get() == this) pasteboards().erase(found);
}

} // namespace ns
