#pragma once
// Drags onto the pages of PageEditorFixture's document, taken by three drop
// handlers of the tests: "X" (priority 10), which may claim a drag
// exclusively, and "A" and "B" (both priority 20). They take only the tests'
// own type, so the program's handlers leave these drags alone, and they
// answer only while a fixture lives: each answers what the fixture's script
// says and notes every message it gets.
#include "PageEditorFixture.h"

#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

#include "appkit/DragSession.h"

#include <functional>
#include <map>
#include <set>

extern const char* const testDropType;

struct HandlerAnswer {
    ns::DragOperation operation = ns::DragOperationNone;
    bool exclusive = false; // claims the drag, or keeps its claim
};

struct DropHandlerFixture : PageEditorFixture {
    // What the handler of that name answers at a location (page-view
    // coordinates), on entry and on updates; absent: none.
    std::map<std::string, std::function<HandlerAnswer(ns::Point location)>> answers;
    // Handlers whose prepare step refuses the drop.
    std::set<std::string> refusing;
    // Handlers not to be asked while a graphic is edited.
    std::set<std::string> invalidWhileEditing;
    // "A entered", "A updated", "A activate", "A deactivate", "A exited",
    // "A ended", "A prepare", "A perform", "A conclude".
    std::vector<std::string> log;

    DropHandlerFixture();
    ~DropHandlerFixture() override;

    QVDragOperationHandler* handler(const std::string& name) const;
    // Whichever of A and B the manager asks first.
    std::string firstOfEqualPriority() const;
    // Drags something of the tests' type from a point off the pages; the
    // script moves the pointer and drops. Answers the operation done.
    ns::DragOperation drag(const std::function<void(ns::DragSession*)>& script);
    // The pointer to a point of a page (page-view coordinates).
    void moveTo(ns::DragSession* session, std::size_t page, ns::Point point, unsigned modifiers = 0);
    // The log's entries since the last call.
    std::vector<std::string> takeLog();
};
