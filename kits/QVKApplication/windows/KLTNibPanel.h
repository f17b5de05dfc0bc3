#pragma once
// A panel whose contents come from the nib named after its class (a
// subclass may name another): made with `withNib`, it is the nib's owner, so
// the nib sets its content view and outlets. A missing nib is logged and
// leaves the panel empty.
#include "appkit/Panel.h"

#include <string>

class NS_EXPORT KLTNibPanel : public ns::Panel {
    NS_OBJECT(KLTNibPanel, ns::Panel)
    static void describeClass(ns::ClassBuilder<KLTNibPanel>& b);

    // A new panel of class T with its nib loaded.
    template <class T = KLTNibPanel>
    static ns::Ref<T> withNib() {
        auto made = ns::make<T>();
        made->loadNib();
        return made;
    }
    // The same for a class known by its class object (a subclass of this one).
    static ns::Ref<KLTNibPanel> withNibOfClass(ns::Class* cls);

    virtual std::string nibName() const;
    // Loads the nib once; answers whether it is loaded.
    bool loadNib();
    bool isNibLoaded() const { return nibLoaded_; }

protected:
    KLTNibPanel();

private:
    bool nibLoaded_ = false;
};
