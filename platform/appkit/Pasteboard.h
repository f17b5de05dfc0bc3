#pragma once
// A named pasteboard: a list of types declared together, with data for each.
// One object stands for each name in the process (`pasteboardWithName:`
// answers it again), and its contents live in the PasteboardServer. A type may
// be declared without its data: its owner is then asked for it, once, on first
// read (`pasteboard:provideDataForType:`), as long as nobody has declared new
// contents since. Owners are not retained; one whose types are replaced hears
// `pasteboardChangedOwner:`.
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Data.h"

#include <string>
#include <vector>

namespace ns {

class Array;
class String;
template <class T> class ClassBuilder;

class NS_EXPORT Pasteboard : public Object {
    NS_OBJECT(Pasteboard, Object)
    static void describeClass(ClassBuilder<Pasteboard>& b);

    static Pasteboard* generalPasteboard();
    static Pasteboard* pasteboardWithName(const std::string& name);
    // A new pasteboard whose name nothing else uses.
    static Pasteboard* pasteboardWithUniqueName();

    const std::string& name() const { return name_; }
    int changeCount() const;

    // Replaces the contents; answers the new change count.
    int declareTypes(const std::vector<std::string>& types, Object* owner);
    // Adds types (their owner provides their data), keeping the contents; answers the change count.
    int addTypes(const std::vector<std::string>& types, Object* owner);
    std::vector<std::string> types() const;
    // The first of `types` the pasteboard holds, or "" when none.
    std::string availableTypeFromArray(const std::vector<std::string>& types) const;

    // Writing answers false, changing nothing, for a type not declared.
    bool setData(const Data* data, const std::string& type);
    Ref<Data> dataForType(const std::string& type);
    bool setString(const std::string& string, const std::string& type);
    // Nil when the type holds no data; bytes that are not UTF-8 read as U+FFFD.
    Ref<String> stringForType(const std::string& type);
    // Stored as an XML property list; either form reads back. False for an
    // object that is no property list.
    bool setPropertyList(Object* plist, const std::string& type);
    // Nil when the type holds no data or its data is no property list.
    Ref<Object> propertyListForType(const std::string& type);

    // Forgets the contents and the name: the next `pasteboardWithName:` makes a new object.
    void releaseGlobally();

protected:
    explicit Pasteboard(std::string name) : name_(std::move(name)) {}

private:
    struct Owner {
        Weak<Object> object;
        std::vector<std::string> types;
    };
    Object* ownerOfType(const std::string& type) const;

    std::string name_;
    std::vector<Owner> owners_;
    // The change count the owners declared for; at any other, they are stale.
    int ownersChangeCount_ = -1;
    std::vector<std::string> providing_;
};

} // namespace ns
