#pragma once
// What the tool box asks of a tool, by the tool interface's selectors, so
// that any object that answers them can stand in the palette. A tool that
// does not answer one gets the interface's default.
#include "foundation/runtime/Object.h"

#include <string>

namespace ns {
class Class;
class Image;
class Window;
} // namespace ns

namespace QVToolQueries {

NS_EXPORT std::string toolName(ns::Object* tool);
// The localised name, else the tool's name.
NS_EXPORT std::string toolDisplayName(ns::Object* tool);
NS_EXPORT bool isToolBoxTool(ns::Object* tool);
NS_EXPORT ns::Ref<ns::Image> toolImage(ns::Object* tool);
// The graphic class the tool makes (the paragraph-text tool), or nil.
NS_EXPORT ns::Class* graphicClass(ns::Object* tool);
NS_EXPORT bool isEnabledForDocument(ns::Object* tool, ns::Object* document, ns::Window* window);
// Sends a message the tool may answer; one it does not answer is skipped.
NS_EXPORT void tell(ns::Object* tool, const char* selector, ns::Object* argument = nullptr);

} // namespace QVToolQueries
