#include "Quivera/FormatMenu.h"

#include "Quivera/MenuCommands.h"

#include "appkit/Event.h"
#include "appkit/FontManager.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"

using namespace ns;

namespace {

constexpr unsigned commandKey = CommandKeyMask;
constexpr unsigned commandOption = CommandKeyMask | AlternateKeyMask;

Menu* addFormatSubmenu(Menu* menu, const char* title, std::initializer_list<QuiveraMenuCommand> commands) {
    Menu* submenu = QuiveraAddSubmenu(menu, title, commands);
    // The font manager turns these into changeFont: for the first responder.
    for (const Ref<MenuItem>& item : submenu->items())
        if (item->action() == SEL("addFontTrait:") || item->action() == SEL("modifyFont:"))
            item->setTarget(FontManager::sharedFontManager());
    return submenu;
}

} // namespace

void QuiveraAddFormatMenus(Menu* bar) {
    Menu* format = QuiveraAddSubmenu(bar, "Format", Menu::menuWithTitle("Format"));
    addFormatSubmenu(format, "Font",
                     {{"Show Fonts", "orderFrontFontPanel:", "t", commandKey, 0},
                      {nullptr, nullptr, nullptr, 0, 0},
                      {"Bold", "addFontTrait:", "b", commandKey, static_cast<long>(BoldFontMask)},
                      {"Italic", "addFontTrait:", "i", commandKey, static_cast<long>(ItalicFontMask)},
                      {"Underline", "underline:", "u", commandKey, 0},
                      {nullptr, nullptr, nullptr, 0, 0},
                      {"Bigger", "modifyFont:", "+", commandKey, static_cast<long>(FontAction::SizeUp)},
                      {"Smaller", "modifyFont:", "-", commandOption, static_cast<long>(FontAction::SizeDown)},
                      {"Heavier", "modifyFont:", nullptr, 0, static_cast<long>(FontAction::Heavier)},
                      {"Lighter", "modifyFont:", nullptr, 0, static_cast<long>(FontAction::Lighter)}});
    addFormatSubmenu(format, "Colors",
                     {{"Show Colors", "orderFrontColorPanel:", "C", commandKey, 0},
                      {nullptr, nullptr, nullptr, 0, 0},
                      {"- None -", "setChangeColorMode:", nullptr, 0, 0},
                      {"Main", "setChangeColorMode:", nullptr, 0, 1},
                      {"Stroke", "setChangeColorMode:", nullptr, 0, 2},
                      {"Fill", "setChangeColorMode:", nullptr, 0, 3},
                      {"Shadow", "setChangeColorMode:", nullptr, 0, 4},
                      {"Text", "setChangeColorMode:", nullptr, 0, 5},
                      {"Text Background", "setChangeColorMode:", nullptr, 0, 6}});

    // The Text menu sits in the bar itself, where the controller extends it.
    Menu* text = QuiveraAddSubmenu(bar, "Text", Menu::menuWithTitle("Text"));
    addFormatSubmenu(text, "Alignment",
                     {{"Align Left", "alignLeft:", "l", commandOption, 0},
                      {"Center", "alignCenter:", "e", commandOption, 0},
                      {"Justify", "alignJustified:", "j", commandOption, 0},
                      {"Align Right", "alignRight:", "t", commandOption, 0},
                      {"Natural", "alignNatural:", nullptr, 0, 0}});
    addFormatSubmenu(text, "Position in Shape",
                     {{"Top", "setTextPositionTop:", nullptr, 0, 0},
                      {"Center", "setTextPositionCenter:", nullptr, 0, 0},
                      {"Bottom", "setTextPositionBottom:", nullptr, 0, 0},
                      {nullptr, nullptr, nullptr, 0, 0},
                      {"Shape Text", "setShouldShapeText:", nullptr, 0, 0}});
    addFormatSubmenu(text, "Kern",
                     {{"Use Default", "useStandardKerning:", nullptr, 0, 0},
                      {"Use None", "turnOffKerning:", nullptr, 0, 0},
                      {"Tighten", "tightenKerning:", nullptr, 0, 0},
                      {"Loosen", "loosenKerning:", nullptr, 0, 0}});
    addFormatSubmenu(text, "Ligature",
                     {{"Use Default", "useStandardLigatures:", nullptr, 0, 0},
                      {"Use None", "turnOffLigatures:", nullptr, 0, 0},
                      {"Use All", "useAllLigatures:", nullptr, 0, 0}});
    addFormatSubmenu(text, "Underline",
                     {{"None", "turnOffUnderline:", nullptr, 0, 0},
                      {"Single", "underlineAll:", nullptr, 0, 0},
                      {"Double", "doubleUnderlineAll:", nullptr, 0, 0},
                      {"Words", "underlineWords:", nullptr, 0, 0},
                      {"Double Words", "doubleUnderlineWords:", nullptr, 0, 0}});
    addFormatSubmenu(text, "Strikethrough",
                     {{"None", "turnOffStrikethrough:", nullptr, 0, 0},
                      {"Toggle", "strikethrough:", nullptr, 0, 0},
                      {"Single", "strikethroughAll:", nullptr, 0, 0},
                      {"Double", "doubleStrikethroughAll:", nullptr, 0, 0},
                      {"Words", "strikethroughWords:", nullptr, 0, 0},
                      {"Double Words", "doubleStrikethroughWords:", nullptr, 0, 0}});
    addFormatSubmenu(text, "Baseline",
                     {{"Use Default", "unscript:", nullptr, 0, 0},
                      {"Superscript", "superscript:", nullptr, 0, 0},
                      {"Subscript", "subscript:", nullptr, 0, 0},
                      {"Raise", "raiseBaseline:", nullptr, 0, 0},
                      {"Lower", "lowerBaseline:", nullptr, 0, 0}});
    text->addItem(MenuItem::separatorItem().get());
    text->addItemWithTitle("Right to Left", SEL("toggleBaseWritingDirection:"), "");
}
