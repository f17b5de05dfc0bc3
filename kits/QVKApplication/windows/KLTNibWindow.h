#pragma once
// A window whose contents come from the nib named after its class (a
// subclass may name another): made with `withNib`, it is the nib's owner, so
// the nib sets its content view and outlets. A missing nib is logged and
// leaves the window empty.
#include "appkit/Window.h"

#include <string>

class NS_EXPORT KLTNibWindow : public ns::Window {
    NS_OBJECT(KLTNibWindow, ns::Window)
    static void describeClass(ns::ClassBuilder<KLTNibWindow>& b);

    // A new window of class T with its nib loaded.
    template <class T = KLTNibWindow>
    static ns::Ref<T> withNib() {
        auto made = ns::make<T>();
        made->loadNib();
        return made;
    }
    // The same for a class known by its class object (a subclass of this one).
    static ns::Ref<KLTNibWindow> withNibOfClass(ns::Class* cls);

    virtual std::string nibName() const;
    // Loads the nib once; answers whether it is loaded.
    bool loadNib();
    bool isNibLoaded() const { return nibLoaded_; }

protected:
    KLTNibWindow();

private:
    bool nibLoaded_ = false;
};
