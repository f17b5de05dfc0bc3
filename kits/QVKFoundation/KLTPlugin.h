#pragma once
// The base of every plug-in bundle's principal class: its class side hands out
// the bundle that holds the plug-in's nibs, images and string tables.
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Class.h"

#include <string>
#include <string_view>

class NS_EXPORT KLTPlugin : public ns::Object {
    NS_OBJECT(KLTPlugin, ns::Object)
    struct Meta : ns::Object::Meta {
        // The bundle of the module that registered the receiving class.
        virtual ns::Bundle* bundle() const;
        std::string localizedString(std::string_view key, std::string_view value,
                                    std::string_view table) const {
            return bundle()->localizedStringForKey(key, value, table);
        }
    };
    static void describeClass(ns::ClassBuilder<KLTPlugin>& b);

protected:
    KLTPlugin() = default;
};
