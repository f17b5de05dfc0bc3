/*
 * Registers the commands, found by selector, that format a shape's text and recolour a graphic.
 * Apart from unscripting and attribute conversion, the text commands go through changeTextRuns(),
 * which edits a mutable copy run by run and hands it back in a single setAttributedString() call.
 * Commands with a sender draw a colour, font or conversion from it, and leave the graphic alone
 * when the sender is of no use to them. The templates turn an attribute name and a number into
 * plain functions that the registration at the end can point to.
 */
#include "QuiveraEngine/graphics/ZNRShape+TextCommands.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/graphics/ZNRShape.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/FontManager.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/MutableParagraphStyle.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include <functional>

using namespace ns;

namespace {
namespace shapeTextCommands {

// Replaces every attribute run's value of `name` by what `change` makes of
// it (nil removes it), as one change of the shape's text.
void changeTextRuns(ZNRShape* shape, const char* name, const std::function<Ref<Object>(Object*)>& change) {
    AttributedString* text = shape->attributedString();
    // Without characters there are no runs to carry an attribute, so the command has no effect on
    // an empty shape.
    if (!text || text->length() == 0) return;
    auto changed = dynamicCast<MutableAttributedString>(text->mutableCopy());
    // The loop reads the runs of the original while the copy is edited, so runs that split or
    // merge in the copy cannot upset the iteration.
    for (const auto& run : text->attributeRuns()) {
        // `change` receives null for a run that lacks the attribute, and has to cope with it.
        Ref<Object> value = change(run.attributes ? run.attributes->objectForKey(name) : nullptr);
        if (value)
            changed->addAttribute(name, value.get(), run.range);
        else
            changed->removeAttribute(name, run.range);
    }
    shape->setAttributedString(changed.get());
}

void setTextRuns(ZNRShape* shape, const char* name, Ref<Object> value) {
    // The old value is ignored and the same object goes to each run; a null value removes the
    // attribute throughout.
    changeTextRuns(shape, name, [&value](Object*) { return value; });
}

void stepTextRuns(ZNRShape* shape, const char* name, double step) {
    changeTextRuns(shape, name, [step](Object* value) -> Ref<Object> {
        // Each run steps from its own value, so differences within the text survive: runs at 1 and
        // 2 stepped by 1 become 2 and 3. A run without the attribute relies on null converting to
        // 0.
        double next = fromObject<double>(value) + step;
        // Reaching 0 removes the attribute instead of storing a zero, so a superscript of 1
        // stepped by -1 leaves the run as if never raised.
        return next == 0 ? Ref<Object>() : Number::withDouble(next);
    });
}

void changeParagraphStyles(ZNRShape* shape, const std::function<void(MutableParagraphStyle*)>& change) {
    changeTextRuns(shape, NSParagraphStyleAttributeName, [&change](Object* value) -> Ref<Object> {
        // The change is made on a new style filled from the run's old one, so the other paragraph
        // settings are kept and the old style object, which other text may share, is not altered.
        // A run with no style starts from a fresh one.
        auto style = make<MutableParagraphStyle>();
        if (auto* old = dynamicCast<ParagraphStyle>(value)) style->setParagraphStyle(old);
        change(style.get());
        return style;
    });
}

void alignText(ZNRShape* shape, TextAlignment alignment) {
    changeParagraphStyles(shape, [alignment](MutableParagraphStyle* style) { style->setAlignment(alignment); });
}

template <TextAlignment A>
void alignTextCommand(ZNRShape* shape) {
    alignText(shape, A);
}

template <const char* const* Name, int Value>
void setNumberCommand(ZNRShape* shape) {
    // Name is the address of the variable holding the attribute's name, because that address can
    // be a template argument where the string pointer itself need not be a constant. It is read
    // here, when the command runs.
    setTextRuns(shape, *Name, Number::withInt(Value));
}

template <const char* const* Name>
void removeAttributeCommand(ZNRShape* shape) {
    setTextRuns(shape, *Name, nullptr);
}

template <const char* const* Name, int Step>
void stepCommand(ZNRShape* shape) {
    stepTextRuns(shape, *Name, Step);
}

void unscriptText(ZNRShape* shape) {
    AttributedString* text = shape->attributedString();
    if (!text || text->length() == 0) return;
    auto changed = dynamicCast<MutableAttributedString>(text->mutableCopy());
    // Superscript and baseline offset are separate attributes, stepped by different commands, and
    // both go. Removing them over the whole length of one copy keeps this a single change of the
    // text; two removal commands would make two.
    const Range all{0, static_cast<unsigned>(changed->length())};
    changed->removeAttribute(NSSuperscriptAttributeName, all);
    changed->removeAttribute(NSBaselineOffsetAttributeName, all);
    shape->setAttributedString(changed.get());
}

void toggleWritingDirection(ZNRShape* shape) {
    changeParagraphStyles(shape, [](MutableParagraphStyle* style) {
        // Decided for each run by itself, so text of mixed direction stays mixed, with the
        // directions swapped. Whatever is not right-to-left becomes right-to-left.
        style->setBaseWritingDirection(style->baseWritingDirection() == WritingDirection::RightToLeft
                                           ? WritingDirection::LeftToRight
                                           : WritingDirection::RightToLeft);
    });
}

void changeShapeFont(ZNRShape* shape, Object* sender) {
    auto* manager = dynamicCast<FontManager>(sender);
    if (!manager) return;
    // A run without a font is converted from the default font of the shape's own class, so a
    // change of size or trait has something to work on.
    Ref<Font> fallback = metaclassCast<ZNRGraphic>(shape->isa())->defaultFont();
    changeTextRuns(shape, NSFontAttributeName, [manager, &fallback](Object* value) -> Ref<Object> {
        auto* font = dynamicCast<Font>(value);
        return manager->convertFont(font ? font : fallback.get());
    });
}

// A sender that converts attribute dictionaries (`convertAttributes:`) gives
// each run its converted attributes.
void changeShapeAttributes(ZNRShape* shape, Object* sender) {
    static const SEL convert("convertAttributes:");
    AttributedString* text = shape->attributedString();
    if (!sender || !sender->respondsToSelector(convert) || !text || text->length() == 0) return;
    auto changed = dynamicCast<MutableAttributedString>(text->mutableCopy());
    for (const auto& run : text->attributeRuns()) {
        // The converted dictionary replaces the run's whole set of attributes, so one left out by
        // the sender is lost. If the answer is not a dictionary, the run keeps what it had.
        auto converted = dynamicCast<Dictionary>(sender->performSelector(convert, run.attributes));
        if (converted) changed->setAttributes(converted.get(), run.range);
    }
    shape->setAttributedString(changed.get());
}

// The colour a colour panel (or well) offers.
Ref<Color> colourOf(Object* sender) {
    static const SEL color("color");
    if (!sender || !sender->respondsToSelector(color)) return nullptr;
    // An answer that is not a Color becomes null, which callers treat the same as having no colour
    // to offer.
    return dynamicCast<Color>(sender->performSelector(color));
}

template <const char* const* Name>
void changeTextColourCommand(ZNRShape* shape, Object* sender) {
    // The test matters because setTextRuns() takes null as an order to remove the attribute, so a
    // sender without a colour would otherwise strip the existing one.
    if (Ref<Color> colour = colourOf(sender)) setTextRuns(shape, *Name, colour);
}

void changeStrokeColour(ZNRGraphic* graphic, Object* sender) {
    // Recolours a stroke that is already there; choosing a colour does not give a graphic a
    // stroke. The fill and shadow commands keep the same rule.
    if (Ref<Color> colour = colourOf(sender); colour && graphic->hasStrokeStyle())
        graphic->setStrokeStyleColour(colour.get());
}

void changeFillColour(ZNRGraphic* graphic, Object* sender) {
    if (Ref<Color> colour = colourOf(sender); colour && graphic->hasFillStyle())
        graphic->setFillStyleColour(colour.get());
}

void changeShadowColour(ZNRGraphic* graphic, Object* sender) {
    if (Ref<Color> colour = colourOf(sender); colour && graphic->shadow())
        graphic->setShadow(graphic->shadow()->shadowWithInk(colour.get()).get());
}

// The main colour is the fill where the graphic has one, else its stroke.
void changeMainColour(ZNRGraphic* graphic, Object* sender) {
    // The choice rests on the graphic alone, before the sender is asked. A graphic with neither
    // fill nor stroke ends in changeStrokeColour(), which does nothing.
    if (graphic->hasFillStyle())
        changeFillColour(graphic, sender);
    else
        changeStrokeColour(graphic, sender);
}

// Named constants for the addresses of the attribute names, in the form the command templates
// take.
constexpr const char* const* kernName = &NSKernAttributeName;
constexpr const char* const* ligatureName = &NSLigatureAttributeName;
constexpr const char* const* underlineName = &NSUnderlineStyleAttributeName;
constexpr const char* const* strikethroughName = &NSStrikethroughStyleAttributeName;
constexpr const char* const* superscriptName = &NSSuperscriptAttributeName;
constexpr const char* const* baselineName = &NSBaselineOffsetAttributeName;
constexpr const char* const* foregroundName = &NSForegroundColorAttributeName;
constexpr const char* const* backgroundName = &NSBackgroundColorAttributeName;
constexpr const char* const* strokeColourName = &NSStrokeColorAttributeName;
constexpr const char* const* underlineColourName = &NSUnderlineColorAttributeName;
constexpr const char* const* strikethroughColourName = &NSStrikethroughColorAttributeName;

// Plain integers, so that they can serve as template arguments and be combined with the by-word
// mask in the registrations.
constexpr int singleLine = static_cast<int>(UnderlineStyle::Single);
constexpr int doubleLine = static_cast<int>(UnderlineStyle::Double);

} // namespace shapeTextCommands
} // namespace

NS_DEFINE_CATEGORY(ZNRRegisterShapeTextCommands) {
    using namespace shapeTextCommands;
    Category<ZNRGraphic>()
        .method("changeColor:", &changeMainColour)
        .method("changeStrokeColor:", &changeStrokeColour)
        .method("changeFillColor:", &changeFillColour)
        .method("changeShadowColor:", &changeShadowColour);
    // Turning kerning or ligatures off stores an explicit 0, while the standard commands remove
    // the attribute and leave the matter to the defaults; the two are not interchangeable.
    // Underline and strikethrough commands set a value and do not toggle: the new number replaces
    // the old, so a double underline applied after a by-word one drops the by-word mask.
    // Superscript and subscript step one shared attribute in opposite directions, so one undoes
    // the other: 0 to 1, then back to none.
    Category<ZNRShape>()
        .method("alignLeft", &alignTextCommand<TextAlignment::Left>)
        .method("alignCenter", &alignTextCommand<TextAlignment::Center>)
        .method("alignRight", &alignTextCommand<TextAlignment::Right>)
        .method("alignJustified", &alignTextCommand<TextAlignment::Justified>)
        .method("alignNatural", &alignTextCommand<TextAlignment::Natural>)
        .method("turnOffKerning", &setNumberCommand<kernName, 0>)
        .method("tightenKerning", &stepCommand<kernName, -1>)
        .method("loosenKerning", &stepCommand<kernName, 1>)
        .method("useStandardKerning", &removeAttributeCommand<kernName>)
        .method("turnOffLigatures", &setNumberCommand<ligatureName, 0>)
        .method("useStandardLigatures", &removeAttributeCommand<ligatureName>)
        .method("useAllLigatures", &setNumberCommand<ligatureName, 2>)
        .method("turnOffUnderline", &removeAttributeCommand<underlineName>)
        .method("underline", &setNumberCommand<underlineName, singleLine>)
        .method("underlineAll", &setNumberCommand<underlineName, singleLine>)
        .method("doubleUnderlineAll", &setNumberCommand<underlineName, doubleLine>)
        .method("underlineWords", &setNumberCommand<underlineName, singleLine | ZNRTextByWordMask>)
        .method("doubleUnderlineWords", &setNumberCommand<underlineName, doubleLine | ZNRTextByWordMask>)
        .method("turnOffStrikethrough", &removeAttributeCommand<strikethroughName>)
        .method("strikethrough", &setNumberCommand<strikethroughName, singleLine>)
        .method("strikethroughAll", &setNumberCommand<strikethroughName, singleLine>)
        .method("doubleStrikethroughAll", &setNumberCommand<strikethroughName, doubleLine>)
        .method("strikethroughWords", &setNumberCommand<strikethroughName, singleLine | ZNRTextByWordMask>)
        .method("doubleStrikethroughWords", &setNumberCommand<strikethroughName, doubleLine | ZNRTextByWordMask>)
        .method("superscript", &stepCommand<superscriptName, 1>)
        .method("subscript", &stepCommand<superscriptName, -1>)
        .method("unscript", &unscriptText)
        .method("raiseBaseline", &stepCommand<baselineName, 1>)
        .method("lowerBaseline", &stepCommand<baselineName, -1>)
        .method("toggleBaseWritingDirection", &toggleWritingDirection)
        .method("changeFont:", &changeShapeFont)
        .method("changeAttributes:", &changeShapeAttributes)
        .method("changeTextColor:", &changeTextColourCommand<foregroundName>)
        .method("changeTextBackgroundColor:", &changeTextColourCommand<backgroundName>)
        .method("changeTextStrokeColor:", &changeTextColourCommand<strokeColourName>)
        .method("changeTextUnderlineColor:", &changeTextColourCommand<underlineColourName>)
        .method("changeTextStrikethroughColor:", &changeTextColourCommand<strikethroughColourName>);
}
