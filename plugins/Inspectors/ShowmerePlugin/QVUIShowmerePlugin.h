#pragma once
// The presentation mode's bundle: its principal class, through which the
// pane's texts, the help text and the laser pointer's picture are found.
#include "QuiveraUI/QVPlugin.h"

#include <string>
#include <string_view>

class QVUIShowmerePlugin : public QVPlugin {
    NS_OBJECT(QVUIShowmerePlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVUIShowmerePlugin>&) {}

protected:
    QVUIShowmerePlugin() = default;
};

// `key` from the bundle's default string table (the key itself when missing).
std::string QVShowmereString(std::string_view key);
// The bundle that holds the mode's resources.
ns::Bundle* QVShowmereBundle();
