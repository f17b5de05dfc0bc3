#pragma once
// The report design framework's class: its bundle holds the framework's
// string tables and images, and it hands out the shared entity image.
#include "QVKFoundation/QVKFramework.h"

#include <string>
#include <string_view>

namespace ns {
class Image;
}

class NS_EXPORT QuiveraUIReportingFramework : public QVKFramework {
    NS_OBJECT(QuiveraUIReportingFramework, QVKFramework)
    static void describeClass(ns::ClassBuilder<QuiveraUIReportingFramework>& b);

    // The framework's image "Entity", made on first use and shared by every caller.
    static ns::Image* entityImage();
    // An image resource of the framework by name, made once; nil when it has none.
    static ns::Image* imageNamed(const std::string& name);
    // A text of the framework's table "MergeTokenSelection".
    static std::string mergeTokenSelectionString(std::string_view key, std::string_view value = {});

protected:
    QuiveraUIReportingFramework() = default;
};
