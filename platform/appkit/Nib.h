#pragma once
// Interface files are builder functions registered under their nib name
// (per bundle): loading one makes its objects, connects their outlets by
// key-value coding (the owner's first), and sends awakeFromNib to every
// object and then to the owner. A nib nobody registered does not load.
#include "foundation/runtime/Object.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

class Bundle;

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
    // `source.outlet = destination`, made once every object exists.
    void connect(Object* source, std::string outlet, Object* destination);
    // An outlet of the owner.
    void connect(std::string outlet, Object* destination) { connect(owner_, std::move(outlet), destination); }
    // A control's target and action.
    void connectAction(Object* control, Object* target, std::string action);

private:
    friend class Nib;
    struct Connection {
        Object* source;
        std::string key;
        Ref<Object> destination;
        bool isAction = false;
        std::string action;
    };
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
    // with nothing made, when the nib is missing; a connection the owner
    // cannot take is logged and skipped.
    static bool loadNibNamed(std::string_view name, Object* owner);
    static bool loadNibNamedInBundle(std::string_view name, Object* owner, Bundle* bundle);
    // The top-level objects the owner keeps from the nibs it loaded.
    static std::vector<Ref<Object>> topLevelObjectsOfOwner(Object* owner);
};

// Enters loadNibNamed:owner: in the bundle class's table.
NS_EXPORT void RegisterBundleNibLoading();

} // namespace ns
