#pragma once
// Interface files are builder functions registered under their nib name
// (per bundle): loading one makes its objects, makes their connections (the
// owner's outlets first, as the builder names them) and sends awakeFromNib to
// every object and then to the owner. A nib nobody registered does not load.
//
// Connections are typed and taken from the members they bind, so none can be
// misspelt: an outlet names the setter that takes the object, an action names
// the member the control's action reaches (its selector follows from the
// member's name, as NS_METHODS binds it):
//
//   nib.outlet(&Panel::setOkButton, ok);            // the owner's outlet
//   nib.outlet(window, &Window::setDelegate, owner); // another object's
//   nib.action(ok, NS_ACTION(Panel::ok));            // target: the owner
//
// A connection that cannot be made when the nib loads (an owner of another
// class, a target that does not answer the action) stops the load with
// NSInternalInconsistencyException naming the nib and the connection.
#include "foundation/runtime/Object.h"
#include "foundation/runtime/SelectorNames.h"

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ns {

class Bundle;

// An action member with the name it was written with: `NS_ACTION(Panel::ok)`.
// The selector is the member's name with one colon (`ok:`), which is how
// NS_METHODS enters a one-parameter member.
template <class Target, class Sender>
struct ActionMember {
    void (Target::*member)(Sender*);
    std::string_view name;
    SEL selector() const { return selectorForMemberName(name, 1); }
};
template <class Target, class Sender>
ActionMember(void (Target::*)(Sender*), std::string_view) -> ActionMember<Target, Sender>;
#define NS_ACTION(member_) (::ns::ActionMember{&member_, #member_})

// What can send an action: controls, cells and menu items.
template <class T>
concept ActionSender = requires(T* sender, Object* target, SEL action) {
    sender->setTarget(target);
    sender->setAction(action);
};

// Points a control's action at the target, as the nib's action connection
// does for controls built in code: at the target's member, or at a selector
// taken from a table of controls and actions. No control (an outlet left
// empty): nothing to point.
template <ActionSender Sender>
void setTargetAction(Sender* sender, Object* target, SEL action) {
    if (!sender) return;
    sender->setTarget(target);
    sender->setAction(action);
}
template <ActionSender Sender, class Receiver, class Target, class Argument>
requires std::is_convertible_v<Receiver*, Target*>
void setTargetAction(Sender* sender, Receiver* target, ActionMember<Target, Argument> member) {
    setTargetAction(sender, target, member.selector());
}

class NS_EXPORT NibBuilder {
public:
    explicit NibBuilder(Object* owner) : owner_(owner) {}
    // The File's Owner.
    Object* owner() const { return owner_; }
    // A top-level object; kept alive as long as the owner.
    template <class T>
    T* add(Ref<T> object) {
        T* raw = object.get();
        objects_.emplace_back(std::move(object));
        return raw;
    }

    // An outlet of the owner: `owner->setter(destination)`. The owner must be
    // an Owner when the nib loads.
    template <class Owner, class Value, class Destination>
    requires std::is_convertible_v<Destination*, Value*>
    void outlet(void (Owner::*setter)(Value*), Destination* destination) {
        Ref<Object> kept(destination);
        connect(memberName<Owner>("outlet"), [this, setter, kept] {
            Owner* owner = dynamicCast<Owner>(owner_);
            if (!owner) return std::string("the owner is not of the outlet's class");
            (owner->*setter)(static_cast<Destination*>(kept.get()));
            return std::string();
        });
    }
    // An outlet of another object of the nib.
    template <class Source, class Owner, class Value, class Destination>
    requires std::is_convertible_v<Source*, Owner*> && std::is_convertible_v<Destination*, Value*>
    void outlet(Source* source, void (Owner::*setter)(Value*), Destination* destination) {
        Ref<Object> keptSource(source), kept(destination);
        connect(memberName<Owner>("outlet"), [setter, keptSource, kept] {
            if (!keptSource) return std::string("no object to connect");
            (static_cast<Source*>(keptSource.get())->*setter)(static_cast<Destination*>(kept.get()));
            return std::string();
        });
    }

    // The sender's target becomes the owner and its action the member's
    // selector; the owner must be a Target that answers it.
    template <ActionSender Sender, class Target, class Argument>
    void action(Sender* sender, ActionMember<Target, Argument> member) {
        Ref<Object> keptSender(sender);
        connect(std::string(member.name), [this, sender, member, keptSender] {
            Target* target = dynamicCast<Target>(owner_);
            if (!target) return std::string("the owner is not of the action's class");
            return connectAction(sender, target, member.selector());
        });
    }
    // The same with a target of the nib other than the owner.
    template <ActionSender Sender, class Receiver, class Target, class Argument>
    requires std::is_convertible_v<Receiver*, Target*>
    void action(Sender* sender, Receiver* target, ActionMember<Target, Argument> member) {
        Ref<Object> keptSender(sender), keptTarget(target);
        connect(std::string(member.name), [sender, target, member, keptSender, keptTarget] {
            return connectAction(sender, target, member.selector());
        });
    }

private:
    friend class Nib;
    struct Connection {
        std::string name;
        // Makes the connection; answers why it could not, else empty.
        std::function<std::string()> make;
    };
    void connect(std::string name, std::function<std::string()> make) {
        connections_.push_back({std::move(name), std::move(make)});
    }
    template <class Owner>
    static std::string memberName(const char* kind) {
        if constexpr (RuntimeClass<Owner>)
            return std::string(kind) + " of " + Owner::classObject()->name();
        else
            return kind;
    }
    template <class Sender>
    static std::string connectAction(Sender* sender, Object* target, SEL action) {
        if (!sender) return "no control to connect";
        if (!target) return "no target to connect";
        if (!target->respondsToSelector(action))
            return std::string(target->className()) + " does not answer " + action.name();
        sender->setTarget(target);
        sender->setAction(action);
        return {};
    }

    Object* owner_;
    std::vector<Ref<Object>> objects_;
    std::vector<Connection> connections_;
};

class NS_EXPORT Nib {
public:
    using Builder = std::function<void(NibBuilder& nib)>;

    // `bundle` nil: the main bundle.
    static void registerNib(std::string name, Builder builder, Bundle* bundle = nullptr);
    static bool isRegistered(std::string_view name, Bundle* bundle = nullptr);
    // Looks in the bundle of the owner's class, then the main bundle. False,
    // with nothing made, when the nib is missing; a connection that cannot be
    // made raises NSInternalInconsistencyException before anything awakes.
    static bool loadNibNamed(std::string_view name, Object* owner);
    static bool loadNibNamedInBundle(std::string_view name, Object* owner, Bundle* bundle);
    // The top-level objects the owner keeps from the nibs it loaded.
    static std::vector<Ref<Object>> topLevelObjectsOfOwner(Object* owner);
};

} // namespace ns
