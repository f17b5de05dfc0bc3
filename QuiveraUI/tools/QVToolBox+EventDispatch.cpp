// The hand-over of page events to the selected tool: mouse and modifier
// events under a guard, the space bar's temporary Pan, tool keys, commands
// routed by their derived names, menu commands, context menus, the cursor
// and the tool's overlay.
#include "QuiveraUI/tools/QVTool.h"
#include "QuiveraUI/tools/QVToolBox.h"
#include "QuiveraUI/tools/QVToolBoxCell.h"
#include "QuiveraUI/tools/QVToolBoxMatrix.h"
#include "QuiveraUI/Support/QVToolEventMasks.h"
#include "QuiveraUI/tools/QVToolQueries.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/Application.h"
#include "appkit/AttributedString.h"
#include "appkit/Color.h"
#include "appkit/Cursor.h"
#include "appkit/Event.h"
#include "appkit/View.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/SelectorNames.h"

#include <unordered_map>

using namespace ns;

namespace {

// The selected tool's own form of a command: `moveLeft:` -> `moveLeftInPageView:`.
SEL toolBoxSelectorForCommand(SEL command) {
    // Built on first use and kept for the process. Page forms and graphic forms of one command are
    // different selectors, so each derivation has a table of its own.
    static std::unordered_map<SEL, SEL, SELHash> derived(8);
    if (auto found = derived.find(command); found != derived.end()) return found->second;
    SEL form = toolCommandSelector(command);
    // Only a derived form is stored. A command that has none is derived afresh on each call and
    // answers the null selector, which callers must test before using it.
    if (!form.isNull()) derived.emplace(command, form);
    return form;
}

// Attributed text is reduced to its plain characters so that it can be compared with tool keys.
// Nil gives the empty string, which matches no tool key.
std::string textOf(Object* text) {
    if (auto* attributed = dynamicCast<AttributedString>(text)) return attributed->string();
    return text ? fromObject<std::string>(text) : std::string();
}

// The characters must be exactly one space, and modifiers are not looked at. A nil event is not a
// space bar.
bool isSpaceBar(Event* event) {
    return event && event->characters() == " ";
}

} // namespace

// The form performed on the tool of a graphic, with the graphic and the view as its two arguments.
// Typed commands and menu commands both route through it.
SEL GraphicToolSelectorForCommand(SEL command) {
    static std::unordered_map<SEL, SEL, SELHash> derived(8);
    if (auto found = derived.find(command); found != derived.end()) return found->second;
    SEL form = graphicToolCommandSelector(command);
    if (!form.isNull()) derived.emplace(command, form);
    return form;
}

void QVToolBox::registerEventDispatchMethods(ClassBuilder<QVToolBox>& b) {
    NS_METHODS(b, cursor)
        .method("mouseDown:inPageView:", &QVToolBox::mouseDownInPageView)
        .method("rightMouseDown:inPageView:", &QVToolBox::rightMouseDownInPageView)
        .method("mouseUp:inPageView:", &QVToolBox::mouseUpInPageView)
        .method("mouseMoved:inPageView:", &QVToolBox::mouseMovedInPageView)
        .method("mouseEntered:inPageView:", &QVToolBox::mouseEnteredInPageView)
        .method("mouseExited:inPageView:", &QVToolBox::mouseExitedInPageView)
        .method("flagsChanged:inPageView:", &QVToolBox::flagsChangedInPageView)
        .method("keyDown:inPageView:", &QVToolBox::keyDownInPageView)
        .method("keyUp:inPageView:", &QVToolBox::keyUpInPageView)
        .method("selectToolUsingKeyEquivalent:", &QVToolBox::selectToolUsingKeyEquivalent)
        .method("insertText:inPageView:", &QVToolBox::insertTextInPageView)
        .method("doCommandBySelector:inPageView:", &QVToolBox::doCommandBySelectorInPageView)
        .method("doMenuCommandBySelector:inPageView:", &QVToolBox::doMenuCommandBySelectorInPageView)
        .method("menuForEvent:inPageView:", &QVToolBox::menuForEventInPageView)
        .method("mouseDown:inDocumentView:", &QVToolBox::mouseDownInDocumentView)
        .method("menuForEvent:inDocumentView:", &QVToolBox::menuForEventInDocumentView)
        .method("didDrawRect:inPageView:", &QVToolBox::didDrawRectInPageView);
}

// Runs `send` on the selected tool, with `operation` serving only the log and the exception text.
// No tool at all raises, while a selected object that is not a QVTool is passed over silently, so
// a caller expecting a result must set its default beforehand.
template <class Send> void QVToolBox::guarded(const char* operation, Send send) {
    // The tool may select another tool while it works: keep this one alive.
    Ref<Object> tool(selectedTool());
    if (!tool) {
        Log("%@ with no current tool or graphic", operation);
        raise(NSInternalInconsistencyException, "%@ with no current tool or graphic", operation);
    }
    auto* typed = dynamicCast<QVTool>(tool.get());
    if (!typed) return;
    // A loop a tool leaves running would make its next press "nest".
    QVTool::EventLoopGuard loops;
    // The handler logs while the tool's loops are still open. They end when the rethrow leaves the
    // function, and since `loops` is declared after `tool` it is destroyed first, before the
    // reference to the tool is given up.
    try {
        send(typed);
    } catch (const Exception& exception) {
        Log("%@ - %@ while dispatching %@ to %@", exception.name(), exception.reason(), operation,
            tool->isa()->name());
        // Rethrows the same exception object, so the caller sees its full type. Exceptions of
        // other types skip the log but still pass through the loop guard.
        throw;
    }
}

void QVToolBox::mouseDownInPageView(Event* event, ZNRPageView* view) {
    guarded(QVToolMouseDownInPageView.name(), [&](QVTool* tool) {
        // Sent through the method table because a direct virtual call would miss an operation that
        // a group entered for the tool's class.
        ns::send(tool, QVToolMouseDownInPageView, &QVTool::mouseDownInPageView, event, view);
    });
}
void QVToolBox::rightMouseDownInPageView(Event* event, ZNRPageView* view) {
    // Without a tool this raises as every press does; the event loop drops
    // the press, having reported it.
    guarded(QVToolRightMouseDownInPageView.name(), [&](QVTool* tool) {
        ns::send(tool, QVToolRightMouseDownInPageView, &QVTool::rightMouseDownInPageView, event, view);
    });
}
void QVToolBox::mouseUpInPageView(Event* event, ZNRPageView* view) {
    guarded(QVToolMouseUpInPageView.name(), [&](QVTool* tool) {
        ns::send(tool, QVToolMouseUpInPageView, &QVTool::mouseUpInPageView, event, view);
    });
}
void QVToolBox::mouseMovedInPageView(Event* event, ZNRPageView* view) {
    guarded(QVToolMouseMovedInPageView.name(), [&](QVTool* tool) {
        ns::send(tool, QVToolMouseMovedInPageView, &QVTool::mouseMovedInPageView, event, view);
    });
}
void QVToolBox::flagsChangedInPageView(Event* event, ZNRPageView* view) {
    guarded(QVToolFlagsChangedInPageView.name(), [&](QVTool* tool) {
        ns::send(tool, QVToolFlagsChangedInPageView, &QVTool::flagsChangedInPageView, event, view);
    });
}
void QVToolBox::mouseDownInDocumentView(Event* event, View* documentView) {
    guarded(QVToolMouseDownInDocumentView.name(), [&](QVTool* tool) {
        ns::send(tool, QVToolMouseDownInDocumentView, &QVTool::mouseDownInDocumentView, event, documentView);
    });
}

// Nothing is forwarded to the tool for these two, but the registration above names them, so they
// have to exist.
void QVToolBox::mouseEnteredInPageView(Event*, ZNRPageView*) {}
void QVToolBox::mouseExitedInPageView(Event*, ZNRPageView*) {}

// Splits keys in two: whatever is not a space is left to the view's key interpretation, and a
// space is consumed here on every path, so it never becomes inserted text by this route.
void QVToolBox::keyDownInPageView(Event* event, ZNRPageView* view) {
    if (!event) return;
    if (!isSpaceBar(event)) {
        if (view) view->interpretKeyEvents({Ref<Event>(event)});
        return;
    }
    // The space bar held: "Pan" until it is released, then the tool before.
    if (event->isARepeat() || !toolMatrix() || !toolNamed("Pan")) return;
    // Repeats are turned away above because a second pass would record Pan's own cell as the
    // previous one, and releasing the key would then leave Pan selected.
    auto* cell = dynamicCast<QVToolBoxCell>(toolMatrix()->selectedCell());
    // Cell and stuck state are read before Pan is selected, since that changes the matrix's
    // selection. The stored cell also tells keyUpInPageView that there is a tool to go back to.
    previousSelectedToolCell_ = Ref<QVToolBoxCell>(cell);
    previousSelectedToolWasStuck_ = cell && cell->isStuck();
    // Pan is selected stuck so that finishing one drag does not send the tool box back to
    // Selection while the space bar is still down.
    selectToolNamedStick("Pan", true);
}

void QVToolBox::keyUpInPageView(Event* event, ZNRPageView*) {
    if (!isSpaceBar(event) || !previousSelectedToolCell_) return;
    // Moving the cell out ends the temporary Pan even if the matrix has gone, so a later release
    // of the space bar has nothing to restore.
    Ref<QVToolBoxCell> cell = std::move(previousSelectedToolCell_);
    if (!toolMatrix()) return;
    toolMatrix()->selectCell(cell.get());
    selectToolAction(toolMatrix());
    // Written after the cell has been selected and its action run, so that the remembered state
    // has the last word over anything selecting did to it.
    cell->setIsStuck(previousSelectedToolWasStuck_);
}

// The modifiers come from the application's current event, not from the caller, so this has to run
// while the key event is being handled. Without a current event they count as none.
void QVToolBox::selectToolUsingKeyEquivalent(const std::string& characters) {
    Event* current = Application::sharedApplication()->currentEvent();
    unsigned flags = (current ? current->modifierFlags() : 0) & QVToolAllModifierFlags;
    for (const auto& [name, object] : tools_) {
        auto* tool = dynamicCast<QVTool>(object.get());
        if (!tool) continue;
        std::string key = tool->keyEquivalent();
        if (key.empty() || key != characters) continue;
        // Both sides are cut to the same modifier bits and must then be equal. A tool with key "v"
        // and mask 0 is chosen by a plain "v", but not while one of those modifiers is held, since
        // `flags` is then non-zero.
        if ((tool->keyEquivalentModifierMask() & QVToolAllModifierFlags) != flags) continue;
        // The first match in the registry's order wins, so two tools with the same key and
        // modifiers would shadow one another.
        selectToolNamedStick(name, true);
        return;
    }
}

// Text goes to the tool first and counts as a tool key only when refused, so typing into a text
// being edited does not switch tools. With no tool selected the guard raises and the keys are not
// tried.
void QVToolBox::insertTextInPageView(Object* text, ZNRPageView* view) {
    bool accepted = false;
    guarded(QVToolInsertTextInPageView.name(), [&](QVTool* tool) {
        accepted = ns::send(tool, QVToolInsertTextInPageView, &QVTool::insertTextInPageView, text, view);
    });
    if (!accepted) selectToolUsingKeyEquivalent(textOf(text));
}

// Tries the routes in a fixed order: cancelling back to the selection tool, the selected tool's
// page form, the tools of the selected graphics, and, with nothing selected, the selected tool's
// graphic form and then the plain command. True means the command was consumed.
bool QVToolBox::doCommandBySelectorInPageView(SEL command, ZNRPageView* view) {
    static const SEL cancelKey("_cancelKey:");
    static const SEL cancelOperation("cancelOperation:");
    // The tools may change the selection under the loop below.
    ZNRGraphicList graphics = view ? view->selectedGraphics() : ZNRGraphicList{};
    if (command == cancelKey) command = cancelOperation;
    // With another tool selected, a cancel only switches to the selection tool and stops. A second
    // cancel finds that tool selected and goes on to the routes below.
    if (command == cancelOperation && selectionTool() && !isSelectionToolSelected()) {
        selectSelectionTool();
        return true;
    }
    Ref<Object> tool(selectedTool());
    if (tool && QVToolQueries::isToolBoxTool(tool.get())) {
        if (SEL form = toolBoxSelectorForCommand(command); !form.isNull() && tool->respondsToSelector(form)) {
            tool->performSelector(form, view);
            return true;
        }
    }
    SEL graphicForm = GraphicToolSelectorForCommand(command);
    // A non-empty selection settles the command here, handled or not; the routes after this block
    // serve only an empty selection.
    if (!graphics.empty()) {
        if (graphicForm.isNull()) return false;
        bool responded = false;
        QVTool* graphicTool = nullptr;
        // Graphics may have different tools, so each is asked separately and one that does not
        // respond is skipped. If two of three respond, the command still counts as handled.
        for (const Ref<ZNRGraphic>& graphic : graphics) {
            graphicTool = toolForGraphic(graphic.get());
            if (graphicTool && graphicTool->respondsToSelector(graphicForm)) {
                graphicTool->performSelector(graphicForm, graphic.get(), view);
                responded = true;
            }
        }
        if (!responded) {
            // `graphicTool` holds the tool of the last graphic by now, so the log names that one
            // alone.
            Log("No response: %@ %@", graphicTool ? graphicTool->isa()->name() : "<No tool>",
                graphicForm.name());
            return false;
        }
        static const SEL nameUndo("setUndoActionNameForMultipleSelection:inPageView:");
        // Counts the selected graphics, not those that responded. The naming comes after the loop
        // so that it follows any undo name set by a single graphic's tool.
        if (graphics.size() > 1)
            if (Object* namer = toolNamed("Graphic"); namer && namer->respondsToSelector(nameUndo))
                namer->performSelector(nameUndo, toObject(command).get(), view);
        return true;
    }
    if (!tool) return false;
    if (!graphicForm.isNull() && tool->respondsToSelector(graphicForm)) {
        // The graphic is nil here, so a tool that implements a graphic form must cope with having
        // none.
        tool->performSelector(graphicForm, nullptr, view);
        return true;
    }
    if (tool->respondsToSelector(command)) {
        tool->performSelector(command, view);
        return true;
    }
    return false;
}

// Unlike a typed command, a menu command looks at one selected graphic, does not try the page
// form, and ends at the view itself.
void QVToolBox::doMenuCommandBySelectorInPageView(SEL command, ZNRPageView* view) {
    if (!view) return;
    if (ZNRGraphic* graphic = view->selectedGraphic()) {
        SEL form = GraphicToolSelectorForCommand(command);
        QVTool* graphicTool = toolForGraphic(graphic);
        if (!form.isNull() && graphicTool && graphicTool->respondsToSelector(form)) {
            graphicTool->performSelector(form, graphic, view);
            return;
        }
    }
    if (Ref<Object> tool(selectedTool()); tool && tool->respondsToSelector(command)) {
        tool->performSelector(command, view);
        return;
    }
    // The last resort does not ask whether the view responds, so a menu command that no tool takes
    // must be one the page view implements. Its sender is nil.
    view->performSelector(command, nullptr);
}

Ref<Object> QVToolBox::menuForEventInPageView(Event* event, ZNRPageView* view) {
    // Holds the tool for the length of the call, as it may be replaced while it builds the menu.
    // Having no tool means no menu here, not an exception.
    Ref<Object> kept(currentTool());
    auto* tool = dynamicCast<QVTool>(kept.get());
    if (!tool) return nullptr;
    return ns::send(tool, QVToolMenuForEventInPageView, &QVTool::menuForEventInPageView, event, view);
}

Ref<Object> QVToolBox::menuForEventInDocumentView(Event* event, View* documentView) {
    Ref<Object> kept(currentTool());
    auto* tool = dynamicCast<QVTool>(kept.get());
    if (!tool) return nullptr;
    return ns::send(tool, QVToolMenuForEventInDocumentView, &QVTool::menuForEventInDocumentView, event,
                    documentView);
}

// Nil comes back both without a tool and from a tool that keeps the base's cursor, and either way
// the arrow stays.
Cursor* QVToolBox::cursor() const {
    auto* tool = dynamicCast<QVTool>(selectedTool());
    return tool ? tool->cursor() : nullptr;
}

void QVToolBox::didDrawRectInPageView(Rect rect, ZNRPageView* view) {
    // Views draw whether or not there is a tool, so a missing one is passed over here, where
    // `guarded` would raise in the middle of drawing.
    Ref<Object> tool(currentTool());
    if (auto* typed = dynamicCast<QVTool>(tool.get()))
        ns::send(typed, QVToolDidDrawRectInPageView, &QVTool::didDrawRectInPageView, rect, view);
}
