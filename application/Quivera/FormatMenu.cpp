/*
 * Builds two top-level menus, Format and Text, and appends them to the bar it is given. Each
 * submenu passes through one local helper, which lets the command tables create the items and then
 * redirects the font commands to the shared font manager. Rows appear in the order listed, so
 * reordering a list reorders the menu.
 */
#include "Quivera/FormatMenu.h"

#include "QuiveraUI/documents/page-editor/PageEditorCommands.h"
#include "QuiveraUI/documents/window/DocumentWindowCommands.h"

#include "appkit/CommandMenu.h"
#include "appkit/FontManager.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/StandardCommands.h"

using namespace ns;

namespace {

// Differs from plain addSubmenu only in the target: items whose action is that of kAddFontTrait or
// kModifyFont are sent to the shared font manager, and the others keep the target they were
// created with. The match is on the selector, not the title, so a new row with either action is
// redirected without further code.
Menu* addFormatSubmenu(Menu* menu, const char* title, std::initializer_list<CommandRow> rows) {
    Menu* submenu = addSubmenu(menu, title, rows);
    // The font manager turns these into changeFont: for the first responder.
    for (const Ref<MenuItem>& item : submenu->items())
        if (item->action() == kAddFontTrait.selector() || item->action() == kModifyFont.selector())
            item->setTarget(FontManager::sharedFontManager());
    return submenu;
}

} // namespace

void QuiveraAddFormatMenus(Menu* bar) {
    // Format goes into the bar empty and is filled through the returned pointer, as Text is below.
    Menu* format = addSubmenu(bar, "Format", Menu::menuWithTitle("Format"));
    addFormatSubmenu(format, "Font",
                     {kOrderFrontFontPanel, separatorRow, kBold, kItalic, kUnderline, separatorRow, kBigger,
                      kSmaller, kHeavier, kLighter});
    addFormatSubmenu(format, "Colors",
                     {kOrderFrontColorPanel, separatorRow, kChangeColorNone, kChangeColorMain,
                      kChangeColorStroke, kChangeColorFill, kChangeColorShadow, kChangeColorText,
                      kChangeColorTextBackground});

    // The Text menu sits in the bar itself, where the controller extends it.
    Menu* text = addSubmenu(bar, "Text", Menu::menuWithTitle("Text"));
    addFormatSubmenu(text, "Alignment",
                     {kAlignLeft, kAlignCenter, kAlignJustified, kAlignRight, kAlignNatural});
    addFormatSubmenu(text, "Position in Shape",
                     {kSetTextPositionTop, kSetTextPositionCenter, kSetTextPositionBottom, separatorRow,
                      kSetShouldShapeText});
    addFormatSubmenu(text, "Kern", {kUseStandardKerning, kTurnOffKerning, kTightenKerning, kLoosenKerning});
    addFormatSubmenu(text, "Ligature", {kUseStandardLigatures, kTurnOffLigatures, kUseAllLigatures});
    addFormatSubmenu(
        text, "Underline",
        {kTurnOffUnderline, kUnderlineAll, kDoubleUnderlineAll, kUnderlineWords, kDoubleUnderlineWords});
    addFormatSubmenu(text, "Strikethrough",
                     {kTurnOffStrikethrough, kStrikethrough, kStrikethroughAll, kDoubleStrikethroughAll,
                      kStrikethroughWords, kDoubleStrikethroughWords});
    addFormatSubmenu(text, "Baseline", {kUnscript, kSuperscript, kSubscript, kRaiseBaseline, kLowerBaseline});
    // Added straight to Text rather than through the helper, so this item sits below the submenus,
    // behind a separator.
    addCommandItems(text, {separatorRow, kToggleBaseWritingDirection});
}
