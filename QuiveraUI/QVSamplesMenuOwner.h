#pragma once
// The application's delegate as the framework sees it when it lists the
// plug-ins' sample documents: the owner of the menu they go in.
#include "foundation/runtime/Export.h"

namespace ns {
class Menu;
class Object;
} // namespace ns

class NS_EXPORT QVSamplesMenuOwner {
public:
    // `delegate` as the samples menu's owner, else nil.
    static QVSamplesMenuOwner* of(ns::Object* delegate);

    // The menu that lists sample documents; nil when the main menu has none.
    virtual ns::Menu* samplesMenu() const = 0;

protected:
    virtual ~QVSamplesMenuOwner();
};
