/*
 * Turns the text, font and colour commands sent to a page editor into operations on its page, and
 * labels the undo step. The plain text commands are data: at registration each table row becomes a
 * method of the view class, and calling it runs performTextCommand with that row. Colour picks
 * enter through ZNRPageEditorViewChangeColor, which filters out changes that must not reach the
 * selection and then sends the pick to the text or to the graphics, by the document's settings.
 * Those settings are plain numbers that index the tables here, so table order and numbering must
 * change together.
 */
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView+TextManagementActions.h"

#include "QuiveraUI/Support/ColorPanel+SetPanelColor.h"
#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRDocument+ZNRChangeColorBehaviour.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QVKApplication/controls/KLTMultipleColorWell.h"
#include "QVKFoundation/appkit/FontManager+KLTFontManagerAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "appkit/Application.h"
#include "appkit/ColorPanel.h"
#include "appkit/FontManager.h"
#include "appkit/MenuItem.h"
#include "appkit/Window.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Number.h"

using namespace ns;

namespace {
namespace textManagementActions {

// The name is a key into the CoreClasses strings, not text ready for display, so a new undo name
// needs an entry there too. Without an undo manager nothing happens.
void nameTextAction(ZNRPageEditorView* view, std::string_view name) {
    if (UndoManager* undo = view->undoManager()) undo->setActionName(QVLocalizedString(name, "CoreClasses"));
}

// The selector's own spelling decides how it is sent: setTextPosition: ends in a colon and gets
// the argument, while alignCenter has none and is sent bare, so an argument given with it would be
// dropped. A view without a page ignores the operation.
void sendPage(ZNRPageEditorView* view, SEL operation, Object* argument) {
    ZNRPage* page = view->page();
    if (!page) return;
    if (operation.name().ends_with(':'))
        page->performSelector(operation, argument);
    else
        page->performSelector(operation);
}

// The state of a menu item or button that sent a toggling command: on 1, off 0, mixed -1.
int senderState(Object* sender) {
    // Static, so the selector is built on the first call and reused.
    static const SEL state("state");
    // No sender, or one that has no state, counts as off. A toggle sent from a key binding
    // therefore switches its attribute on.
    if (!sender || !sender->respondsToSelector(state)) return OffState;
    return fromObject<int>(sender->performSelector(state).get());
}

// How a text command picks its page operation.
enum class TextCommandKind {
    Plain,        // the operation, without arguments
    Position,     // setTextPosition: with the value
    ShapeText,    // setShouldShapeText: NO when the sender is on, else YES
    Toggle,       // `alternative` when the sender is on, else the operation
    SameAsOther,  // the view's command `operation`, with the same sender
};

// One row of the command table. `command` is the selector the view answers and `operation` the one
// the page gets, except in SameAsOther rows, where `operation` is another command of the view and
// so keeps its colon. `value` matters to Position rows and `alternative` to Toggle rows, which
// must set it because it is what they send when the sender is on.
struct TextCommand {
    const char* command;
    const char* operation;
    const char* undoName;
    TextCommandKind kind = TextCommandKind::Plain;
    int value = 0;
    const char* alternative = nullptr;
};

// The registered methods keep references to these rows, so the table has to outlive them, which
// its static storage ensures. A new row is enough to make the view answer a new command.
const TextCommand textCommands[] = {
    {"alignCenter:", "alignCenter", "center text"},
    {"alignLeft:", "alignLeft", "align text left"},
    {"alignNatural:", "alignNatural", "align text naturally"},
    {"alignRight:", "alignRight", "align text right"},
    {"alignJustified:", "alignJustified", "justify text"},
    {"setTextPositionTop:", "setTextPosition:", "position text top", TextCommandKind::Position, 0},
    {"setTextPositionCenter:", "setTextPosition:", "position text center", TextCommandKind::Position, 1},
    {"setTextPositionBottom:", "setTextPosition:", "position text bottom", TextCommandKind::Position, 2},
    {"setShouldShapeText:", "setShouldShapeText:", "shape text", TextCommandKind::ShapeText},
    {"turnOffKerning:", "turnOffKerning", "use no kerning"},
    {"tightenKerning:", "tightenKerning", "tighten kerning"},
    {"loosenKerning:", "loosenKerning", "loosen kerning"},
    {"useStandardKerning:", "useStandardKerning", "use default kerning"},
    {"turnOffLigatures:", "turnOffLigatures", "use no ligatures"},
    {"useStandardLigatures:", "useStandardLigatures", "use default ligatures"},
    {"useAllLigatures:", "useAllLigatures", "use all ligatures"},
    {"turnOffUnderline:", "turnOffUnderline", "turn off underline"},
    {"underline:", "underline", "toggle underline", TextCommandKind::Toggle, 0, "turnOffUnderline"},
    {"underlineAll:", "underlineAll", "underline all"},
    {"doubleUnderlineAll:", "doubleUnderlineAll", "double underline all"},
    {"underlineWords:", "underlineWords", "underline words"},
    {"doubleUnderlineWords:", "doubleUnderlineWords", "double underline words"},
    {"turnOffStrikethrough:", "turnOffStrikethrough", "turn off strikethrough"},
    {"strikethrough:", "strikethrough", "toggle strikethrough", TextCommandKind::Toggle, 0, "turnOffStrikethrough"},
    {"strikethroughAll:", "strikethroughAll", "strikethrough all"},
    {"doubleStrikethroughAll:", "doubleStrikethroughAll", "double strikethrough all"},
    {"strikeoutAll:", "strikethroughAll:", "strikethrough all", TextCommandKind::SameAsOther},
    {"strikethroughWords:", "strikethroughWords", "strikethrough words"},
    {"doubleStrikethroughWords:", "doubleStrikethroughWords", "double strikethrough words"},
    {"strikeoutWords:", "strikethroughWords:", "strikethrough words", TextCommandKind::SameAsOther},
    {"subscript:", "subscript", "subscript"},
    {"superscript:", "superscript", "superscript"},
    {"unscript:", "unscript", "unscript"},
    {"raiseBaseline:", "raiseBaseline", "raise baseline"},
    {"lowerBaseline:", "lowerBaseline", "lower baseline"},
    {"toggleBaseWritingDirection:", "toggleBaseWritingDirection", "toggle base writing direction"},
};

// Runs one row. For example, underline: from a menu item that is on sends the page
// turnOffUnderline, and from one that is off sends underline; both are named by the same key,
// "toggle underline".
void performTextCommand(ZNRPageEditorView* view, const TextCommand& command, Object* sender) {
    switch (command.kind) {
    case TextCommandKind::Plain:
        sendPage(view, command.operation, nullptr);
        break;
    case TextCommandKind::Position:
        // The argument is boxed because page operations take objects. The temporary lives until
        // the end of the statement, so it outlasts the call.
        sendPage(view, command.operation, Number::withInt(command.value).get());
        break;
    case TextCommandKind::ShapeText:
        // Off and mixed both give true, so choosing a mixed item first turns shaping on, and the
        // next choice from an item that is on turns it off.
        sendPage(view, command.operation, Number::withBool(senderState(sender) != OnState).get());
        break;
    case TextCommandKind::Toggle:
        // Mixed counts as not on here as well: the attribute is applied before it can be removed.
        sendPage(view, senderState(sender) == OnState ? command.alternative : command.operation, nullptr);
        break;
    case TextCommandKind::SameAsOther:
        // strikeoutAll:, for example, comes back into this function with the strikethroughAll:
        // row, which does the page operation.
        view->performSelector(command.operation, sender);
        return; // the other command named the step
    }
    nameTextAction(view, command.undoName);
}

// The page operations of the change-colour modes, and what gathers the
// colour each changes.
struct ColourModeOperations {
    // Sent to the page, with the sender of the pick as its argument.
    const char* change;
    // Sent to selected graphics, with the set to fill as its argument.
    const char* gather;
};

// Indexed by mode, 0 to 6: mode 3, for example, pairs changeFillColor: with gatherFillColorsInto:.
// Mode 0 has neither operation, so users of a row must test for null. ZNRChangeColorModeLast has
// to stay equal to the last index, since the range check relies on it.
constexpr ColourModeOperations colourModes[] = {
    {nullptr, nullptr},
    {"changeColor:", "gatherColorsInto:"},
    {"changeStrokeColor:", "gatherStrokeColorsInto:"},
    {"changeFillColor:", "gatherFillColorsInto:"},
    {"changeShadowColor:", "gatherShadowColorsInto:"},
    {"changeTextColor:", "gatherTextColorsInto:"},
    {"changeTextBackgroundColor:", "gatherTextBackgroundColorsInto:"},
};

// Indexed by the document's colour-to-change value, which must lie within 0 to 6. Value 5 leads to
// the graphic's fill, and 6 to the same text colour as 0.
constexpr const char* textColourOperations[] = {
    "changeTextColor:",          "changeTextBackgroundColor:",   "changeTextStrokeColor:", "changeTextUnderlineColor:",
    "changeTextStrikethroughColor:", "changeFillColor:", "changeTextColor:",
};

// The font panel is recognised by what it answers, not by its class: it is a key window other than
// the view's own that responds to panelConvertFont:.
bool fontPanelIsKey(ZNRPageEditorView* view) {
    Window* key = Application::sharedApplication()->keyWindow();
    return key && key != view->window() && key->respondsToSelector("panelConvertFont:");
}

const ColourModeOperations& colourModeOperations(int mode, const char* during) {
    // The cast lets one comparison refuse negative modes too: -1 becomes a huge unsigned number,
    // far above the last mode. The check must come before the table is read.
    if (static_cast<unsigned>(mode) > ZNRChangeColorModeLast)
        raise(NSInvalidArgumentException, "Illegal ZNRChangeColorMode %d during %@", mode, during);
    return colourModes[mode];
}

} // namespace textManagementActions
} // namespace

// Reads the same row as the change operation, so the colour shown for a selection is the one a
// pick would change.
const char* ZNRChangeColorModeGatherer(int mode, const char* during) {
    return textManagementActions::colourModeOperations(mode, during).gather;
}

// No selected layer counts as locked, which makes the commands guarded by this do nothing.
bool ZNRPageEditorViewLayerIsUnlocked(const ZNRPageEditorView* view) {
    ZNRLayer* layer = view->selectedLayer();
    return layer && layer->isUnlocked();
}

int ZNRPageEditorViewChangeColorChanges(ZNRPageEditorView* view) {
    // While a colour well is taking picks, 0 makes ZNRPageEditorViewChangeColor leave the graphics
    // alone.
    if (KLTMultipleColorWell::numberOfActiveColorWells() != 0) return 0;
    ZNRDocument* document = view->document();
    return document ? ZNRDocumentChangeColorChanges(document) : ZNRChangeColorModeDefault;
}

void ZNRPageEditorViewChangeColor(ZNRPageEditorView* view, Object* sender) {
    using namespace textManagementActions;
    // The system showing a colour in the panel is no choice of the user's.
    if (auto* panel = dynamicCast<ColorPanel>(sender); panel && QVColorPanelIsSettingPanelColor(panel))
        return;
    if (!ZNRPageEditorViewLayerIsUnlocked(view)) return;
    // Asked before the mode, so with the font panel key a pick colours text even when the mode is
    // set to strokes or fills.
    if (fontPanelIsKey(view)) return ZNRPageEditorViewChangeTextColor(view, sender);
    int mode = ZNRPageEditorViewChangeColorChanges(view);
    // Mode 0 has to stop here, since the next function would change nothing for it yet still set
    // an undo name.
    if (mode != 0) ZNRPageEditorViewChangeGraphicColor(view, sender, mode);
}

void ZNRPageEditorViewChangeGraphicColor(ZNRPageEditorView* view, Object* sender, int mode) {
    using namespace textManagementActions;
    const ColourModeOperations& operations = colourModeOperations(mode, "_changeGraphicColor:mode:");
    if (operations.change) sendPage(view, operations.change, sender);
    nameTextAction(view, "change color");
}

void ZNRPageEditorViewChangeTextColor(ZNRPageEditorView* view, Object* sender) {
    using namespace textManagementActions;
    ZNRDocument* document = view->document();
    // Without a document the target is 0, the plain text colour.
    int target = document ? ZNRDocumentColorToChange(document) : 0;
    sendPage(view, textColourOperations[target], sender);
}

void ZNRPageEditorViewChangeFont(ZNRPageEditorView* view, Object* sender) {
    using namespace textManagementActions;
    if (!ZNRPageEditorViewLayerIsUnlocked(view)) return;
    sendPage(view, "changeFont:", sender);
    // A font manager can describe the change it made, such as a new size or trait; for another
    // kind of sender the undo name is left as it is.
    if (auto* manager = dynamicCast<FontManager>(sender))
        nameTextAction(view, KLTFontManagerDescriptionOfChange(manager));
}

void ZNRPageEditorViewChangeAttributes(ZNRPageEditorView* view, Object* sender) {
    using namespace textManagementActions;
    if (!ZNRPageEditorViewLayerIsUnlocked(view)) return;
    sendPage(view, "changeAttributes:", sender);
    nameTextAction(view, "change font attributes");
}

NS_DEFINE_CATEGORY(ZNRRegisterPageEditorViewTextManagementActions) {
    using namespace textManagementActions;
    Category<ZNRPageEditorView>()
        .method("_setColorToChange:",
                +[](ZNRPageEditorView* view, int target) {
                    // Without a document the setting has nowhere to go and is dropped.
                    if (ZNRDocument* document = view->document()) ZNRDocumentSetColorToChange(document, target);
                })
        .method("_colorToChange",
                +[](ZNRPageEditorView* view) {
                    ZNRDocument* document = view->document();
                    return document ? ZNRDocumentColorToChange(document) : 0;
                })
        .method("changeColorChanges", &ZNRPageEditorViewChangeColorChanges)
        .method("changeColor:", &ZNRPageEditorViewChangeColor)
        .method("_changeGraphicColor:mode:", &ZNRPageEditorViewChangeGraphicColor)
        .method("_changeTextColor:", &ZNRPageEditorViewChangeTextColor)
        .method("changeFont:", &ZNRPageEditorViewChangeFont)
        .method("changeAttributes:", &ZNRPageEditorViewChangeAttributes);
    Class* cls = ZNRPageEditorView::classObject();
    for (const TextCommand& command : textCommands) {
        // The single argument is the sender, which may be missing when no argument array is given.
        // Commands have no result, so an empty reference goes back.
        cls->addInstanceMethod(Method{SEL(command.command), 1, [&command](Object* self, Object* const* args) {
            performTextCommand(static_cast<ZNRPageEditorView*>(self), command, args ? args[0] : nullptr);
            return Ref<Object>();
        }});
    }
}
