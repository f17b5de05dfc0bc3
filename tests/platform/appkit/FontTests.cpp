/*
 * Checks fonts and the shared font manager against the known metrics of an installed face and
 * against tables of names and sizes. Fonts are made from a name and a size, then asked for
 * metrics, widths, style flags and an archive round trip. The manager turns one font into another;
 * for menu commands it notes the change, sends an action, and the receiver calls back to have its
 * own font converted. The manager is shared by the whole process, so what a test sets on it, such
 * as the action sender or the factory, lasts beyond that test.
 */
#include "appkit/Font.h"
#include "appkit/FontManager.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

#include <algorithm>

// The metrics come from DejaVu Sans (fonts-dejavu-core, installed by
// scripts/setup): 2048 units per em, ascender 1901, descender -483, no line gap.
namespace {
// A float, so that 1901 / unitsPerEm is a fraction; with an int the division would give 0.
constexpr float unitsPerEm = 2048;
}

TEST(Font, MetricsOfTheTestFontScaleExactlyWithTheSize) {
    // 7.5 is there because a font that rounded its size to whole points would pass with 12 and 24
    // alone.
    for (float size : {12.0f, 24.0f, 7.5f}) {
        auto font = ns::Font::fontWithNameSize("DejaVu Sans", size);
        ASSERT_TRUE(font);
        // At 12 points this is 1901 / 2048 * 12 = 11.139, so the ascender must not be rounded to a
        // whole pixel.
        EXPECT_NEAR(font->ascender(), 1901 / unitsPerEm * size, 1e-3) << size;
        EXPECT_NEAR(font->descender(), -483 / unitsPerEm * size, 1e-3) << size;
        EXPECT_FLOAT_EQ(font->leading(), 0);
        // 2384 is 1901 + 483, ascender plus descender depth with no gap: 13.969 at 12 points, not
        // rounded up to 14.
        EXPECT_NEAR(font->defaultLineHeightForFont(), 2384 / unitsPerEm * size, 1e-3);
        EXPECT_NEAR(font->capHeight(), 1493 / unitsPerEm * size, 1e-3);
        EXPECT_GT(font->xHeight(), 0.4f * font->capHeight());
        EXPECT_LT(font->xHeight(), font->capHeight());
        ns::Rect bounds = font->boundingRectForFont();
        // The box encloses the glyphs as drawn, and some of them reach below the nominal
        // descender, hence the strict comparison.
        EXPECT_LT(bounds.origin.y, font->descender());
        EXPECT_GT(ns::MaxY(bounds), font->ascender() * 0.9f);
        EXPECT_GE(font->maximumAdvancement().width, font->advancementForCharacter(U'W').width);
    }
}

TEST(Font, WidthsAreShapedSumsAndScaleWithTheSize) {
    auto font12 = ns::Font::fontWithNameSize("DejaVu Sans", 12);
    auto font24 = ns::Font::fontWithNameSize("DejaVu Sans", 24);
    float hello = font12->widthOfString("Hello");
    // Twice the size must give twice the width within a thousandth, which rules out advances
    // rounded to whole pixels.
    EXPECT_NEAR(font24->widthOfString("Hello"), 2 * hello, 1e-3);
    float sum = 0;
    // The literal's array ends with a zero character that the loop visits too; without the test
    // its advancement would be added to the sum.
    for (char32_t c : U"Hello") if (c) sum += font12->advancementForCharacter(c).width;
    EXPECT_NEAR(hello, sum, 0.05f); // DejaVu does not kern these letters
    EXPECT_FLOAT_EQ(font12->widthOfString(""), 0);
    // A character without a glyph has no width at all, not the width of a missing-glyph box.
    EXPECT_EQ(font12->advancementForCharacter(0x10FFFD).width, 0); // not in the font
    auto mono = ns::Font::userFixedPitchFontOfSize(10);
    EXPECT_TRUE(mono->isFixedPitch());
    EXPECT_FLOAT_EQ(mono->widthOfString("iiii"), mono->widthOfString("WWWW"));
}

TEST(Font, NamesOfOtherPlatformsMapToInstalledFamiliesAndKeepTheirName) {
    // One name and what it must resolve to: the family it asks for, the installed family that
    // draws it, its style flags and the name shown to users.
    struct Case {
        const char* name;
        const char* family;
        const char* installed;
        bool bold, italic;
        const char* display;
    };
    // "Times-BoldItalic" keeps the family Times and is drawn with DejaVu Serif, bold and italic.
    // "Times-Roman" shows that the word for the regular face is dropped from the display name,
    // leaving "Times".
    const Case cases[] = {
        {"Helvetica-Oblique", "Helvetica", "DejaVu Sans", false, true, "Helvetica Oblique"},
        {"Helvetica-BoldOblique", "Helvetica", "DejaVu Sans", true, true, "Helvetica Bold Oblique"},
        {"Times-Roman", "Times", "DejaVu Serif", false, false, "Times"},
        {"Times-BoldItalic", "Times", "DejaVu Serif", true, true, "Times Bold Italic"},
        {"Courier", "Courier", "DejaVu Sans Mono", false, false, "Courier"},
        {"ArialMT", nullptr, nullptr, false, false, nullptr}, // no style "MT" alone in a family we know
        {"DejaVuSans-Bold", "DejaVu Sans", "DejaVu Sans", true, false, "DejaVu Sans Bold"},
        {"DejaVu Serif Italic", "DejaVu Serif", "DejaVu Serif", false, true, "DejaVu Serif Italic"},
    };
    for (const Case& c : cases) {
        auto font = ns::Font::fontWithNameSize(c.name, 11);
        // The lookup above still runs for a row without a family, but its result may be anything;
        // skipping here also keeps the null strings out of the comparisons below.
        if (!c.family) continue;
        ASSERT_TRUE(font) << c.name;
        // The font answers with the name it was asked for, not with that of the face that stands
        // in for it.
        EXPECT_EQ(font->fontName(), c.name);
        EXPECT_EQ(font->familyName(), c.family) << c.name;
        EXPECT_EQ(font->installedFamily(), c.installed) << c.name;
        EXPECT_EQ(font->isBold(), c.bold) << c.name;
        EXPECT_EQ(font->isItalic(), c.italic) << c.name;
        EXPECT_EQ(font->displayName(), c.display) << c.name;
        EXPECT_FLOAT_EQ(font->pointSize(), 11);
    }
    // An unknown family, or an unknown style of a known family, gives null and no substitute font.
    EXPECT_FALSE(ns::Font::fontWithNameSize("NoSuchFamily", 12));
    EXPECT_FALSE(ns::Font::fontWithNameSize("Helvetica-Squiggly", 12));
    EXPECT_FALSE(ns::Font::fontWithNameSize("", 12));
    EXPECT_FLOAT_EQ(ns::Font::fontWithNameSize("Helvetica", 0)->pointSize(), 12); // the user font size
}

TEST(Font, SystemFontsAndControlSizes) {
    // Size 0 stands for the default of the kind of font asked for: 13 here, 11 for tool tips, and
    // 12 for a font made by name.
    EXPECT_FLOAT_EQ(ns::Font::systemFontOfSize(0)->pointSize(), 13);
    EXPECT_FLOAT_EQ(ns::Font::systemFontOfSize(20)->pointSize(), 20);
    EXPECT_FALSE(ns::Font::systemFontOfSize(12)->isBold());
    EXPECT_TRUE(ns::Font::boldSystemFontOfSize(12)->isBold());
    EXPECT_FLOAT_EQ(ns::Font::systemFontSizeForControlSize(ns::ControlSize::Regular), 13);
    EXPECT_FLOAT_EQ(ns::Font::systemFontSizeForControlSize(ns::ControlSize::Small), 11);
    EXPECT_FLOAT_EQ(ns::Font::systemFontSizeForControlSize(ns::ControlSize::Mini), 9);
    EXPECT_FLOAT_EQ(ns::Font::toolTipsFontOfSize(0)->pointSize(), 11);
    // The system font's name makes the same font again.
    auto bold = ns::Font::boldSystemFontOfSize(12);
    auto again = ns::Font::fontWithNameSize(bold->fontName(), 12);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isEqual(bold.get()));
    // Equal objects must have equal hashes, or hashed collections would not find one by the other.
    EXPECT_EQ(again->hash(), bold->hash());
    // Class operations are reachable by name.
    auto byName = ns::Font::classObject()->performSelector("systemFontOfSize:", ns::Number::withFloat(10).get());
    // The size travels as a boxed number and the result comes back as a plain object, so the cast
    // also checks that a font was returned.
    EXPECT_FLOAT_EQ(ns::dynamicCast<ns::Font>(byName)->pointSize(), 10);
}

// Helvetica is drawn with an installed family here, so the archive has to hold the requested name;
// the half point shows that the size is not cut to an integer.
TEST(Font, KeyedArchivesKeepNameAndSizeEvenOfFontsNotInstalled) {
    auto font = ns::Font::fontWithNameSize("Helvetica-Oblique", 14.5f);
    auto data = ns::KeyedArchiver::archivedDataWithRootObject(font.get());
    auto back = ns::dynamicCast<ns::Font>(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get()));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(font.get()));
    EXPECT_TRUE(back->isItalic());
}

namespace {
// A menu item stand-in: the font manager reads the sender's tag.
class TaggedSender : public ns::Object {
    // Makes the class known to the runtime, which lets the manager look up "tag" by name on a
    // sender whose C++ type it does not know.
    NS_OBJECT(TaggedSender, ns::Object)
    static void describeClass(ns::ClassBuilder<TaggedSender>& b) { b.method("tag", &TaggedSender::tag); }
    explicit TaggedSender(int tag = 0) : tag_(tag) {}
    int tag() const { return tag_; }
    int tag_;
};
} // namespace
// The anonymous namespace hides only the C++ name. The runtime name is a plain string, so it
// carries the test file's name to stay distinct.
NS_DEFINE_CLASS_NAMED(TaggedSender, "FontTestsTaggedSender")

TEST(FontManager, TraitConversionsAndTraits) {
    auto* manager = ns::FontManager::sharedFontManager();
    EXPECT_EQ(manager, ns::FontManager::sharedFontManager());
    auto plain = ns::Font::fontWithNameSize("Helvetica", 12);
    auto bold = manager->convertFontToHaveTrait(plain.get(), ns::BoldFontMask);
    EXPECT_EQ(bold->fontName(), "Helvetica-Bold");
    // Compared for equality, not tested bit by bit, so no other trait may be reported along with
    // bold.
    EXPECT_EQ(manager->traitsOfFont(bold.get()), ns::BoldFontMask);
    auto boldItalic = manager->convertFontToHaveTrait(bold.get(), ns::ItalicFontMask);
    // Adding a trait keeps those already there, and the name uses the family's own word: Oblique
    // for Helvetica, where Times has Italic.
    EXPECT_EQ(boldItalic->fontName(), "Helvetica-BoldOblique");
    EXPECT_EQ(manager->convertFontToNotHaveTrait(boldItalic.get(), ns::BoldFontMask)->fontName(), "Helvetica-Oblique");
    // The "un" masks take traits away although they are passed as traits to have; combined, they
    // undo both in one call.
    EXPECT_EQ(manager->convertFontToHaveTrait(boldItalic.get(), ns::UnboldFontMask | ns::UnitalicFontMask)->fontName(),
              "Helvetica");
    // The family is matched without regard to case, the result has the proper spelling, and the
    // bold style is carried over.
    EXPECT_EQ(manager->convertFontToFamily(bold.get(), "times")->fontName(), "Times-Bold");
    // A conversion that can't be done gives back the font unchanged, not null, so the result can
    // be used without a check.
    EXPECT_EQ(manager->convertFontToFamily(bold.get(), "Nowhere")->fontName(), "Helvetica-Bold");
    EXPECT_FLOAT_EQ(manager->convertFontToSize(bold.get(), 30)->pointSize(), 30);
    // The manager's weights are on a scale of their own: 5 and 9 here are the faces whose weight()
    // is 400 and 700.
    EXPECT_EQ(manager->weightOfFont(plain.get()), 5);
    EXPECT_EQ(manager->weightOfFont(bold.get()), 9);
    // Weight 5 is that of a regular face, so the bold trait wins when the two disagree.
    EXPECT_TRUE(manager->fontWithFamily("Courier", ns::BoldFontMask, 5, 10)->isBold());
    // Heavier and lighter step through the faces DejaVu Sans has: 200, 400, 700.
    EXPECT_EQ(manager->convertWeight(true, plain.get())->weight(), 700);
    EXPECT_EQ(manager->convertWeight(false, plain.get())->weight(), 200);
    // There is no heavier face than 700, so the font stays as it is.
    EXPECT_EQ(manager->convertWeight(true, bold.get())->weight(), 700);

    auto fonts = manager->availableFonts();
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), "DejaVuSans-BoldOblique"), fonts.end());
    // A listed name must be one that fontWithNameSize accepts, or a font panel could offer fonts
    // that can't be made.
    for (const std::string& name : fonts) EXPECT_TRUE(ns::Font::fontWithNameSize(name, 12)) << name;
    auto families = manager->availableFontFamilies();
    EXPECT_NE(std::find(families.begin(), families.end(), "DejaVu Serif"), families.end());
}

TEST(FontManager, MenuCommandsReachTheResponderWhichConvertsItsFont) {
    auto* manager = ns::FontManager::sharedFontManager();
    auto font = ns::Font::fontWithNameSize("Helvetica", 12);
    ns::Ref<ns::Font> converted;
    int sent = 0;
    // Takes the place of the responder chain. It holds the locals by reference, so each call
    // converts the font as the previous step left it.
    ns::FontManager::setActionSender([&](ns::SEL action, ns::Object* sender) {
        EXPECT_EQ(action.name(), "changeFont:");
        ++sent;
        converted = static_cast<ns::FontManager*>(sender)->convertFont(font.get());
        return true;
    });
    struct Step {
        const char* selector;
        int tag;
        const char* name;
        float size;
    };
    // Each row starts from the result of the row before. For traits, tag 2 is bold and 1 italic;
    // for modifyFont, 3 is larger and 4 smaller. The size goes 12, 13, 12, 11, and the last row
    // takes the italic off at 11.
    const Step steps[] = {
        {"addFontTrait:", 2, "Helvetica-Bold", 12},   {"addFontTrait:", 1, "Helvetica-BoldOblique", 12},
        {"addFontTrait:", 2, "Helvetica-Oblique", 12}, // toggles off: the selected font is bold
        {"modifyFont:", 3, "Helvetica-Oblique", 13},   {"modifyFont:", 4, "Helvetica-Oblique", 12},
        {"modifyFont:", 4, "Helvetica-Oblique", 11},   {"removeFontTrait:", 1, "Helvetica", 11},
    };
    for (const Step& step : steps) {
        // Has to come before each command, since addFontTrait: looks at the selected font to
        // decide whether to add the trait or take it off.
        manager->setSelectedFont(font.get(), false);
        manager->performSelector(step.selector, ns::make<TaggedSender>(step.tag).get());
        ASSERT_TRUE(converted) << step.selector;
        EXPECT_EQ(converted->fontName(), step.name) << step.selector << step.tag;
        EXPECT_FLOAT_EQ(converted->pointSize(), step.size) << step.selector << step.tag;
        font = converted;
        // Cleared so that the check above proves that this step sent its own action.
        converted = nullptr;
    }
    EXPECT_EQ(sent, 7);
    // The size steps stop at the ends of the standard sizes.
    manager->modifyFont(ns::make<TaggedSender>(3).get());
    // The command before this line asked for a larger size and is still the one convertFont
    // applies; 288 is the largest step, so it stays 288.
    EXPECT_FLOAT_EQ(manager->convertFont(ns::Font::fontWithNameSize("Helvetica", 288).get())->pointSize(), 288);
    // A disabled manager sends nothing.
    manager->setEnabled(false);
    manager->modifyFont(ns::make<TaggedSender>(3).get());
    // Seven steps and the one command after them make 8; the command sent while disabled adds
    // none.
    EXPECT_EQ(sent, 8);
}

namespace {
// Adds nothing to its base: its type alone tells whether the factory was used.
class CustomFontManager : public ns::FontManager {
    NS_OBJECT(CustomFontManager, ns::FontManager)
};
} // namespace
NS_DEFINE_CLASS_NAMED(CustomFontManager, "FontTestsCustomFontManager")

TEST(FontManager, FactoryMakesTheSharedManagerOfASubclassOnly) {
    // The factory is a class object, and one that does not descend from FontManager is refused
    // when it is set, not when the manager is first needed.
    EXPECT_THROW(ns::FontManager::setFontManagerFactory(ns::Font::classObject()), ns::Exception);
    ns::FontManager::setFontManagerFactory(CustomFontManager::classObject());
    // A plain shared manager may already exist from the tests above, so the new factory has to
    // take effect even then.
    EXPECT_TRUE(ns::dynamicCast<CustomFontManager>(ns::FontManager::sharedFontManager()));
}
