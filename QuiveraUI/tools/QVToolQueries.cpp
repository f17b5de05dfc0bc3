/*
 * Puts the tool interface's questions to an object by selector, testing first whether it answers
 * them. A nil tool or an unanswered question gives a default instead of an error, so callers need
 * no checks of their own.
 */
#include "QuiveraUI/tools/QVToolQueries.h"

#include "appkit/Image.h"
#include "appkit/Window.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Class.h"

using namespace ns;

namespace QVToolQueries {

namespace {

// Nil stands for no tool, no such method and a nil answer alike; the callers treat all three the
// same.
Ref<Object> ask(Object* tool, const char* selector) {
    SEL sel(selector);
    return tool && tool->respondsToSelector(sel) ? tool->performSelector(sel) : nullptr;
}

} // namespace

std::string toolName(Object* tool) {
    Ref<Object> name = ask(tool, "toolName");
    return name ? fromObject<std::string>(name.get()) : std::string();
}

std::string toolDisplayName(Object* tool) {
    Ref<Object> name = ask(tool, "toolDisplayName");
    return name ? fromObject<std::string>(name.get()) : toolName(tool);
}

bool isToolBoxTool(Object* tool) {
    Ref<Object> answer = ask(tool, "isToolBoxTool");
    return answer && fromObject<bool>(answer.get());
}

Ref<Image> toolImage(Object* tool) {
    return dynamicCast<Image>(ask(tool, "toolImage"));
}

Class* graphicClass(Object* tool) {
    return dynamicCast<Class>(ask(tool, "graphicClass").get());
}

bool isEnabledForDocument(Object* tool, Object* document, Window* window) {
    static const SEL selector("isEnabledForDocument:window:");
    // Here silence means yes, unlike in isToolBoxTool: a tool without the method is enabled for
    // every document.
    if (!tool || !tool->respondsToSelector(selector)) return true;
    return fromObject<bool>(tool->performSelector(selector, document, window).get());
}

void tell(Object* tool, const char* selector, Object* argument) {
    SEL sel(selector);
    if (!tool || !tool->respondsToSelector(sel)) return;
    // A selector ending in a colon takes the argument; for one without a colon the argument is
    // dropped.
    if (sel.name().back() == ':')
        tool->performSelector(sel, argument);
    else
        tool->performSelector(sel);
}

} // namespace QVToolQueries
