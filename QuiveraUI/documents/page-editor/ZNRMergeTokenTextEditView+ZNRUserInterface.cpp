/*
 * Handles what the user does with tokens in the in-place editor: the question before deleting
 * them, the tip describing them, and tracking with the mouse. A Command-double-click on a token
 * starts a loop that takes mouse events itself until the button is released, highlighting and
 * selecting the token under the pointer and updating the shared tip window. Other clicks go to the
 * engine's token view. Cancelling and colour changes are handled here as well, independently of
 * the tracking.
 */
#include "QuiveraUI/documents/page-editor/ZNRMergeTokenTextEditView+ZNRUserInterface.h"

#include "QVKApplication/controls/KLTMultipleColorWell.h"
#include "QVKApplication/windows/KLTTipWindow.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "QVKPreferences/KLTPreference.h"
#include "QVKPreferences/KLTPreferenceManager.h"
#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextEditView.h"
#include "appkit/AlertPanels.h"
#include "appkit/Application.h"
#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Cursor.h"
#include "appkit/Event.h"
#include "appkit/LayoutManager.h"
#include "appkit/SelectorCall.h"
#include "appkit/TextStorage.h"
#include "appkit/Window.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/Format.h"
#include "foundation/time/Date.h"
#include "foundation/values/Array.h"
#include "foundation/values/Formatter.h"

using namespace ns;

namespace {

const char* const tokenTable = "MergeTokenTextSystem";

bool warnsWhenDeletingTokens() {
    KLTPreference* preference =
        KLTPreferenceManager::sharedPreferenceManager()->preferenceNamed("warnWhenDeletingMergeTokens");
    // A missing preference counts as yes, so the question is left out only where the preference
    // exists and is off.
    return !preference || preference->BOOLValue();
}

// Finds the token at a character index, or null for NotFound and for an index at or past the end,
// where there is no attribute to read. The range is written only when a token is found. It covers
// the whole token: if one spans characters 4 to 9, index 6 gives {6, 1}, widened to {4, 6}.
ZNRMergeToken* tokenAt(ZNRMergeTokenTextEditView* view, std::size_t index, Range* range) {
    if (index == NotFound || index >= view->textStorage()->length()) return nullptr;
    auto* token =
        dynamicCast<ZNRMergeToken>(view->textStorage()->attributeAtIndex(KLTMergeTokenAttributeName, index));
    if (token && range) *range = view->rangeIncludingTokensForRange({static_cast<unsigned>(index), 1});
    return token;
}

// characterIndexForPoint expects screen coordinates, while an event carries its location in the
// window's; without a window there is nothing to convert through and the location is used as it
// is.
Point screenPointOf(ZNRMergeTokenTextEditView* view, Event* event) {
    Window* window = view->window();
    return window ? window->convertBaseToScreen(event->locationInWindow()) : event->locationInWindow();
}

// Temporary attributes live in the layout manager and affect drawing alone, so highlighting
// doesn't alter the text storage or count as an edit.
void highlight(ZNRMergeTokenTextEditView* view, Range range) {
    view->layoutManager()->addTemporaryAttribute(NSForegroundColorAttributeName, Color::whiteColor().get(),
                                                 range);
    view->layoutManager()->addTemporaryAttribute(NSBackgroundColorAttributeName, Color::blackColor().get(),
                                                 range);
}

// Must be given the range that was highlighted, or part of the white-on-black drawing stays
// behind.
void unhighlight(ZNRMergeTokenTextEditView* view, Range range) {
    view->layoutManager()->removeTemporaryAttribute(NSForegroundColorAttributeName, range);
    view->layoutManager()->removeTemporaryAttribute(NSBackgroundColorAttributeName, range);
}

bool isCommandDoubleClickOnToken(ZNRMergeTokenTextEditView* view, Event* event) {
    constexpr unsigned keys = ShiftKeyMask | ControlKeyMask | AlternateKeyMask | CommandKeyMask;
    // Command must be the one key held of these four: with Command and Shift the masked value has
    // two bits and the test fails. Keys outside the mask, such as Caps Lock, don't matter. A third
    // click in a row is no longer a double-click.
    if (event->clickCount() != 2 || (event->modifierFlags() & keys) != CommandKeyMask) return false;
    return tokenAt(view, view->characterIndexForPoint(screenPointOf(view, event)), nullptr);
}

} // namespace

// Answers true when the deletion may go ahead, at once if the warning is switched off. The alert
// lists the display names one to a line.
bool ZNRMergeTokenTextEditViewDoDeletionWarningIfNecessaryForTokens(ZNRMergeTokenTextEditView*,
                                                                    Array* tokens) {
    if (!warnsWhenDeletingTokens()) return true;
    std::size_t count = tokens ? tokens->count() : 0;
    std::string names;
    for (std::size_t i = 0; i < count; ++i)
        if (auto* token = dynamicCast<ZNRMergeToken>(tokens->objectAtIndex(i)))
            names += token->displayName() + "\n";
    // The count chooses the wording: 3 tokens give the plural message and a button with the number
    // in it, while 1, or an empty or null array, gives the singular.
    bool several = count >= 2;
    std::string title = QuiveraEngineLocalizedString("Delete Tokens Warning", "Warning", tokenTable);
    std::string message =
        format(several ? QuiveraEngineLocalizedString(
                             "Do you really want to delete these merge tokens:\n\n%@", "", tokenTable)
                       : QuiveraEngineLocalizedString("Do you really want to delete this merge token:\n\n%@",
                                                      "", tokenTable),
               names);
    std::string deleteButton =
        several ? format(QuiveraEngineLocalizedString("Delete %d merge tokens", "", tokenTable),
                         static_cast<int>(count))
                : QuiveraEngineLocalizedString("Delete merge token", "", tokenTable);
    std::string cancel = QuiveraEngineLocalizedString("Cancel", "");
    // Cancel is passed as the alternate button, so its result is the one that stops the deletion.
    return RunAlertPanel(title, message, deleteButton, cancel) != AlertAlternateReturn;
}

// Moves the keyboard focus from the editor to its superview. No text is restored here, and an
// editor outside a window does nothing.
void ZNRMergeTokenTextEditViewCancelOperation(ZNRMergeTokenTextEditView* view, Object*) {
    if (Window* window = view->window()) window->makeFirstResponder(view->superview());
}

void ZNRMergeTokenTextEditViewChangeColor(ZNRMergeTokenTextEditView* view, Object* sender) {
    // With a colour well active, the colour panel's pick is meant for that well; passing it on
    // would recolour the selected text too.
    if (KLTMultipleColorWell::numberOfActiveColorWells() != 0) return;
    view->TextView::changeColor(sender);
}

// Builds two lines, the token's long name and the name of its value class, and a third if it has a
// formatter. The third asks the formatter's class for displayName and falls back to the class name
// if the class doesn't respond or returns null.
std::string ZNRMergeTokenTipText(const ZNRMergeToken* token) {
    std::string text = token->longDisplayName() + "\n" + token->valueClassDisplayName();
    if (Formatter* formatter = token->formatter()) {
        Ref<Object> name = formatter->isa()->respondsToSelector("displayName")
                               ? formatter->isa()->performSelector("displayName")
                               : Ref<Object>();
        text += "\n" + (name ? name->description() : formatter->isa()->name());
    }
    return text;
}

void ZNRMergeTokenTextEditViewUpdateTipWindowWithToken(ZNRMergeTokenTextEditView*, ZNRMergeToken* token) {
    KLTTipWindow::sharedTipWindow()->setTipString(token ? ZNRMergeTokenTipText(token) : std::string());
}

void ZNRMergeTokenTextEditViewMouseDown(ZNRMergeTokenTextEditView* view, Event* event) {
    if (!isCommandDoubleClickOnToken(view, event)) return view->ZNRMergeTokenTextView::mouseDown(event);
    // Keeps the view alive until the end of the method, since the delegate and the events handled
    // in between run code that could release it.
    Ref<ZNRMergeTokenTextEditView> keep(view);
    std::size_t index = view->characterIndexForPoint(screenPointOf(view, event));
    ZNRMergeToken* clicked = tokenAt(view, index, nullptr);
    // The delegate hears of the double-click once, before tracking begins, with the character
    // index rather than the token's range. The method is optional, hence the check.
    if (Object* delegate = view->delegate();
        delegate && delegate->respondsToSelector("textView:doubleClickedOnToken:atIndex:"))
        sendWithArguments(delegate, "textView:doubleClickedOnToken:atIndex:",
                          {view, clicked, toObject(static_cast<unsigned long>(index)).get()});
    KLTTipWindow* tip = KLTTipWindow::sharedTipWindow();
    tip->updateTipAtPoint(screenPointOf(view, event));
    ZNRMergeTokenTextEditViewUpdateTipWindowWithToken(view, clicked);
    // Balanced by popCursor after the loop; a return added in between would leave the arrow on the
    // cursor stack.
    Cursor::arrowCursor()->push();

    Ref<ZNRMergeToken> highlighted;
    Range highlightedRange{0, 0};
    // The first pass handles the double-click event itself, so the clicked token is highlighted
    // before the mouse moves.
    for (Ref<Event> current(event); current;) {
        Point point = screenPointOf(view, current.get());
        tip->updateTipAtPoint(point);
        Range range{0, 0};
        Ref<ZNRMergeToken> under(tokenAt(view, view->characterIndexForPoint(point), &range));
        // The old highlight goes when the pointer is over another token or none, and also when the
        // same token is found with a different range.
        if (highlighted && (under != highlighted || range != highlightedRange)) {
            unhighlight(view, highlightedRange);
            highlighted = nullptr;
        }
        if (under) {
            highlight(view, range);
            // Unlike the highlight, the selection isn't taken back: after release, the last token
            // the pointer passed over stays selected.
            view->setSelectedRange(range);
            highlighted = under;
            highlightedRange = range;
        }
        ZNRMergeTokenTextEditViewUpdateTipWindowWithToken(view, under.get());
        view->setNeedsDisplay(true);
        // Checked after the updates, so the point of release still counts.
        if (current->type() == EventType::LeftMouseUp) break;
        // Waits without a time limit for a drag or a release and removes that event from the
        // queue; events outside the mask stay there. A null event ends the loop through its
        // condition.
        current = Application::sharedApplication()->nextEventMatchingMask(
            LeftMouseUpMask | LeftMouseDraggedMask, Date::distantFuture()->timeIntervalSinceReferenceDate(),
            NSDefaultRunLoopMode, true);
    }
    Cursor::popCursor();
    // Both ways out of the loop arrive here, so the tip and a remaining highlight are cleared in
    // either case.
    ZNRMergeTokenTextEditViewUpdateTipWindowWithToken(view, nullptr);
    if (highlighted) unhighlight(view, highlightedRange);
    view->setNeedsDisplay(true);
}

NS_DEFINE_CATEGORY(ZNRRegisterMergeTokenTextEditViewUserInterface) {
    Category<ZNRMergeTokenTextEditView>()
        .method("_doDeletionWarningIfNecessaryForTokens:",
                &ZNRMergeTokenTextEditViewDoDeletionWarningIfNecessaryForTokens)
        .method("cancelOperation:", &ZNRMergeTokenTextEditViewCancelOperation)
        .method("_cancelKey:", &ZNRMergeTokenTextEditViewCancelOperation)
        .method("changeColor:", &ZNRMergeTokenTextEditViewChangeColor)
        .method("_updateTipWindowWithToken:", &ZNRMergeTokenTextEditViewUpdateTipWindowWithToken)
        .method("mouseDown:", &ZNRMergeTokenTextEditViewMouseDown);
}
