#include "Quivera/FormatMenu.h"

#include "appkit/Event.h"
#include "appkit/FontManager.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"

#include <string_view>

using namespace ns;

namespace {

struct FormatCommand {
    const char* title; // nullptr: a separator
    const char* action;
    const char* key;
    unsigned modifiers;
    long tag;
};

constexpr unsigned commandKey = CommandKeyMask;
constexpr unsigned commandOption = CommandKeyMask | AlternateKeyMask;

Menu* addFormatSubmenu(Menu* menu, const char* title, std::initializer_list<FormatCommand> commands) {
    Ref<Menu> submenu = Menu::menuWithTitle(title);
    for (const FormatCommand& c : commands) {
        if (!c.title) {
            submenu->addItem(MenuItem::separatorItem().get());
            continue;
        }
        MenuItem* item = submenu->addItemWithTitle(c.title, SEL(c.action), c.key ? c.key : "");
        if (c.key && c.modifiers != commandKey) item->setKeyEquivalentModifierMask(c.modifiers);
        item->setTag(c.tag);
        // The font manager turns these into changeFont: for the first responder.
        if (std::string_view(c.action) == "addFontTrait:" || std::string_view(c.action) == "modifyFont:")
            item->setTarget(FontManager::sharedFontManager());
    }
    Ref<MenuItem> item = MenuItem::itemWithTitle(title);
    menu->addItem(item.get());
    menu->setSubmenuForItem(submenu.get(), item.get());
    return submenu.get();
}

} // namespace

void QuiveraAddFormatMenus(Menu* bar) {
    Ref<Menu> format = Menu::menuWithTitle("Format");
    Ref<MenuItem> formatItem = MenuItem::itemWithTitle("Format");
    bar->addItem(formatItem.get());
    bar->setSubmenuForItem(format.get(), formatItem.get());
    addFormatSubmenu(format.get(), "Font",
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
    addFormatSubmenu(format.get(), "Colors",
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
    Ref<Menu> text = Menu::menuWithTitle("Text");
    Ref<MenuItem> textItem = MenuItem::itemWithTitle("Text");
    bar->addItem(textItem.get());
    bar->setSubmenuForItem(text.get(), textItem.get());
    addFormatSubmenu(text.get(), "Alignment",
                     {{"Align Left", "alignLeft:", "l", commandOption, 0},
                      {"Center", "alignCenter:", "e", commandOption, 0},
                      {"Justify", "alignJustified:", "j", commandOption, 0},
                      {"Align Right", "alignRight:", "t", commandOption, 0},
                      {"Natural", "alignNatural:", nullptr, 0, 0}});
    addFormatSubmenu(text.get(), "Position in Shape",
                     {{"Top", "setTextPositionTop:", nullptr, 0, 0},
                      {"Center", "setTextPositionCenter:", nullptr, 0, 0},
                      {"Bottom", "setTextPositionBottom:", nullptr, 0, 0},
                      {nullptr, nullptr, nullptr, 0, 0},
                      {"Shape Text", "setShouldShapeText:", nullptr, 0, 0}});
    addFormatSubmenu(text.get(), "Kern",
                     {{"Use Default", "useStandardKerning:", nullptr, 0, 0},
                      {"Use None", "turnOffKerning:", nullptr, 0, 0},
                      {"Tighten", "tightenKerning:", nullptr, 0, 0},
                      {"Loosen", "loosenKerning:", nullptr, 0, 0}});
    addFormatSubmenu(text.get(), "Ligature",
                     {{"Use Default", "useStandardLigatures:", nullptr, 0, 0},
                      {"Use None", "turnOffLigatures:", nullptr, 0, 0},
                      {"Use All", "useAllLigatures:", nullptr, 0, 0}});
    addFormatSubmenu(text.get(), "Underline",
                     {{"None", "turnOffUnderline:", nullptr, 0, 0},
                      {"Single", "underlineAll:", nullptr, 0, 0},
                      {"Double", "doubleUnderlineAll:", nullptr, 0, 0},
                      {"Words", "underlineWords:", nullptr, 0, 0},
                      {"Double Words", "doubleUnderlineWords:", nullptr, 0, 0}});
    addFormatSubmenu(text.get(), "Strikethrough",
                     {{"None", "turnOffStrikethrough:", nullptr, 0, 0},
                      {"Toggle", "strikethrough:", nullptr, 0, 0},
                      {"Single", "strikethroughAll:", nullptr, 0, 0},
                      {"Double", "doubleStrikethroughAll:", nullptr, 0, 0},
                      {"Words", "strikethroughWords:", nullptr, 0, 0},
                      {"Double Words", "doubleStrikethroughWords:", nullptr, 0, 0}});
    addFormatSubmenu(text.get(), "Baseline",
                     {{"Use Default", "unscript:", nullptr, 0, 0},
                      {"Superscript", "superscript:", nullptr, 0, 0},
                      {"Subscript", "subscript:", nullptr, 0, 0},
                      {"Raise", "raiseBaseline:", nullptr, 0, 0},
                      {"Lower", "lowerBaseline:", nullptr, 0, 0}});
    text->addItem(MenuItem::separatorItem().get());
    text->addItemWithTitle("Right to Left", SEL("toggleBaseWritingDirection:"), "");
}
