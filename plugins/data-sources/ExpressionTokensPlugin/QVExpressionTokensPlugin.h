#pragma once
// The bundle's principal class; its bundle holds the builder's texts and
// the palette button's image.
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

class QVExpressionTokensPlugin : public QVPlugin {
    NS_OBJECT(QVExpressionTokensPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVExpressionTokensPlugin>&) {}

protected:
    QVExpressionTokensPlugin() = default;
};

// `key` from the bundle's default string table, else `fallback`.
std::string QVExpressionTokensString(std::string_view key, std::string_view fallback = {});
