#pragma once
// The anchor class of a framework: its class side hands out the framework's
// bundle, from which the framework's code takes its localised texts.
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Class.h"

#include <string>
#include <string_view>

class NS_EXPORT QVKFramework : public ns::Object {
    NS_OBJECT(QVKFramework, ns::Object)
    struct Meta : ns::Object::Meta {
        // The bundle of the module that registered the receiving class. Out of
        // line, so the metaclass's type information lives once, in this library.
        virtual ns::Bundle* bundle() const;
        std::string localizedString(std::string_view key, std::string_view value,
                                    std::string_view table) const {
            return bundle()->localizedStringForKey(key, value, table);
        }
    };
    static void describeClass(ns::ClassBuilder<QVKFramework>& b);

protected:
    QVKFramework() = default;
};
