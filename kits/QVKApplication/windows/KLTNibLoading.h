#pragma once
// What a window and a panel whose contents come from a nib share: the nib
// named after the class (a subclass may name another), loaded once with the
// window as its owner, so the nib sets its content view and outlets. A
// constructor cannot know the subclass it builds, so `withNib` loads the nib
// right after `make`. A missing nib is logged and leaves the window empty.
//
//   class KLTNibPanel : public KLTNibLoading<ns::Panel, KLTNibPanel> { ... };
#include "appkit/Window.h"
#include "foundation/runtime/Class.h"

#include <string>

// Loads `nibName` with `window` as owner; logs a nib that will not load.
NS_EXPORT bool KLTLoadWindowNib(ns::Window* window, const std::string& nibName);
// A new instance of `cls`, which must be `base` or derive from it (else
// NSInvalidArgumentException naming `kind`).
NS_EXPORT ns::Ref<ns::Object> KLTMakeNibWindowOfClass(ns::Class* cls, ns::Class* base, const char* kind);

template <class Base, class Derived>
class KLTNibLoading : public Base {
public:
    // A new window of class T with its nib loaded.
    template <class T = Derived>
    static ns::Ref<T> withNib() {
        auto made = ns::make<T>();
        made->loadNib();
        return made;
    }
    // The same for a class known by its class object (a subclass of Derived).
    static ns::Ref<Derived> withNibOfClass(ns::Class* cls) {
        auto made =
            ns::dynamicCast<Derived>(KLTMakeNibWindowOfClass(cls, Derived::classObject(), Derived::kindName));
        made->loadNib();
        return made;
    }

    virtual std::string nibName() const { return this->isa()->name(); }
    // Loads the nib once; answers whether it is loaded.
    bool loadNib() {
        if (!nibLoaded_) nibLoaded_ = KLTLoadWindowNib(this, nibName());
        return nibLoaded_;
    }
    bool isNibLoaded() const { return nibLoaded_; }

protected:
    KLTNibLoading()
        : Base(ns::MakeRect(0, 0, 100, 100), ns::TitledWindowMask | ns::ClosableWindowMask,
               ns::BackingStoreType::Buffered, true) {
        this->setReleasedWhenClosed(false);
    }

private:
    bool nibLoaded_ = false;
};
