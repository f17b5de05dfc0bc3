// The simple source's token list and browser, the tool tips of its rows, the
// browser cell's badges and drag images, and the fixture plug-in's source.
#include "MergeTokenFixture.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowser.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowserCell.h"

#include "QVKPreferences/KLTPreference.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/Image.h"
#include "appkit/Matrix.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/StringDrawing.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"

#include <cmath>
#include <optional>

using namespace ns;

namespace {

// A token with a sample value (or none), as data-source tokens have.
class SampledToken : public ZNRMergeToken {
    NS_OBJECT(SampledToken, ZNRMergeToken)
    static void describeClass(ClassBuilder<SampledToken>& b) {
        // Registered by name, so that code which looks the method up at run time finds it on this
        // class. A sample that is set becomes a String, even when it is empty, and one that is not
        // set becomes null.
        b.method(
            "sampleValueString", +[](SampledToken* token) -> Ref<String> {
                return token->sample ? String::with(*token->sample) : nullptr;
            });
    }

public:
    // Unset and empty are two different states: unset means the token has no value to show, while
    // "" is a value that happens to be blank. The tool tip test depends on the difference.
    std::optional<std::string> sample;

protected:
    SampledToken() = default;
};

// Builds the token setter by setter rather than through ZNRMergeToken::mergeToken(), because the
// object has to be a SampledToken to carry a sample. The entity and key path are the same for all
// tokens made here, so the cases differ in name, sample and value class.
Ref<ZNRMergeToken> sampled(const std::string& name, std::optional<std::string> sample,
                           const char* valueClass = ZNRValueClassNameString) {
    Ref<SampledToken> token = make<SampledToken>();
    token->setEntityName("Customer");
    token->setKeyPath("key");
    token->setValueClassName(valueClass);
    token->setDisplayName(name);
    token->sample = std::move(sample);
    return token;
}

// Announces a changed preference without changing its value. The preference's name travels in the
// user info under "name" and the notification has no object, so an observer has to read the name
// to tell one preference from another.
void postFormatChange(const char* name) {
    Ref<MutableDictionary> info = make<MutableDictionary>();
    info->setObjectForKey(String::with(name).get(), "name");
    NotificationCenter::defaultCenter()->postNotificationName(KLTPreferenceDidChangeNotification, nullptr,
                                                              info.get());
}

} // namespace

NS_DEFINE_CLASS_UNLISTED(SampledToken)

// A plug-in's source that forgot to say which token is selected.
class ForgetfulTokenSource : public QVMergeTokenSource {
    NS_OBJECT(ForgetfulTokenSource, QVMergeTokenSource)

protected:
    ForgetfulTokenSource() = default;
};

NS_DEFINE_CLASS_UNLISTED(ForgetfulTokenSource)

using QVSimpleMergeTokenSourceTest = MergeTokenPaletteFixture;

// The tokens are handed over out of order, so the sorted result cannot come from the order of
// adding. Row numbers and token indexes must agree, because a selected row is turned back into a
// token.
TEST_F(QVSimpleMergeTokenSourceTest, ListsTokensSortedWithOneRowEachAndFindsTheLastOfANameFirst) {
    auto source = add("Tokens", 0);
    source->given = {namedToken("Zip"), namedToken("City"), namedToken("Name"), namedToken("City")};
    // Gives the second City a key path of its own, so that the two tokens of one name differ in
    // content.
    source->given[3]->setKeyPath("second");
    update();
    ASSERT_EQ(source->numberOfTokens(), 4u);
    std::vector<std::string> names;
    for (unsigned i = 0; i < source->numberOfTokens(); ++i)
        names.push_back(source->tokenAtIndex(i)->displayName());
    EXPECT_EQ(names, (std::vector<std::string>{"City", "City", "Name", "Zip"}));
    EXPECT_EQ(source->indexOfTokenWithDisplayName("City"), 1u) << "two tokens of one name: the higher index";
    // A name that no token has gives this large index instead of an error, so a caller must test
    // for it before using the result as an index.
    EXPECT_EQ(source->indexOfTokenWithDisplayName("Nobody"), 2147483647u);

    Matrix* column = source->browser()->matrixInColumn(0);
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->numberOfRows(), 4);
    EXPECT_EQ(column->numberOfColumns(), 1);
    EXPECT_EQ(column->cellAtRow(3, 0)->stringValue(), "Zip");
    // Compared by address: the cell represents the very token object in the source's list, not a
    // copy.
    EXPECT_EQ(column->cellAtRow(3, 0)->representedObject(), source->tokenAtIndex(3));
    EXPECT_EQ(source->mergeToken(), nullptr);
    // Selecting by string reports whether a row was found and moves the browser's selection as
    // well, which is where mergeToken() gets its answer. Name is third in the sorted list, hence
    // index 2.
    EXPECT_TRUE(
        source->browserSelectCellWithStringInColumn(source->browser(), String::with("Name").get(), 0));
    EXPECT_EQ(source->mergeToken(), source->tokenAtIndex(2));
    EXPECT_FALSE(
        source->browserSelectCellWithStringInColumn(source->browser(), String::with("Nobody").get(), 0));
    EXPECT_EQ(source->browser()->titleOfColumn(0), "*Simple*");
    EXPECT_EQ(source->browserKeySearchAgentInspectorTitle(nullptr)->string(), "*Simple* Token Find");
}

// A plain byte comparison would fail here: 'B' is 66 and 'a' is 97, so Banana would come before
// apple.
TEST_F(QVSimpleMergeTokenSourceTest, SortsByDisplayNameWhateverTheCase) {
    auto source = add("Tokens", 0);
    source->given = {namedToken("cherry"), namedToken("Banana"), namedToken("apple")};
    update();
    std::vector<std::string> names;
    for (unsigned i = 0; i < source->numberOfTokens(); ++i)
        names.push_back(source->tokenAtIndex(i)->displayName());
    EXPECT_EQ(names, (std::vector<std::string>{"apple", "Banana", "cherry"}));
}

// The address of the column's matrix serves as the mark of a reload, since loading the column
// again puts a new matrix in the browser.
TEST_F(QVSimpleMergeTokenSourceTest, ReloadsOnRevertOnlyWhenTheDocumentChanged) {
    auto source = add("Tokens", 0);
    source->given = {namedToken("Name")};
    update();
    Matrix* loaded = source->browser()->matrixInColumn(0);
    update();
    EXPECT_EQ(source->browser()->matrixInColumn(0), loaded) << "same document: no reload";
    Ref<ZNRDocument> other = make<ZNRDocument>();
    // Goes to the manager directly, because update() passes the fixture's own document each time.
    manager->updateMergeTokenPanelFromDocument(other.get());
    EXPECT_NE(source->browser()->matrixInColumn(0), loaded);
}

TEST_F(QVSimpleMergeTokenSourceTest, AFormatPreferenceChangeRebuildsOnceAfterTheCurrentEvent) {
    auto source = add("Tokens", 0);
    source->given = {namedToken("Name")};
    update();
    // Read after the first update, so that the initial build is not counted as a rebuild.
    int builds = source->builds;
    postFormatChange(ZNRMergeTokenDateFormatString);
    postFormatChange(ZNRMergeTokenTimeFormatString);
    postFormatChange("ZNRGraphicDefaultFont");
    EXPECT_EQ(source->builds, builds) << "not during the event";
    // Added after the notifications but before the run loop turns. The second row expected below
    // therefore shows that the rebuild reads the tokens when it runs, not when it was requested.
    source->given.push_back(namedToken("Added"));
    harness.runUntilIdle();
    // Three notifications were posted within one event, and together they cause a single build.
    EXPECT_EQ(source->builds, builds + 1);
    EXPECT_EQ(source->browser()->matrixInColumn(0)->numberOfRows(), 2) << "the browser shows the new list";
}

// The token is asked for in two ways, through hasSelectedMergeToken() and by selector, yet the log
// must hold exactly one line. The capture starts before the first question so that no report is
// missed.
TEST(QVMergeTokenSourceBase, ASourceWithoutItsTokenOverrideIsReportedOnceAndSelectsNothing) {
    AppHarness harness;
    Ref<ForgetfulTokenSource> source = make<ForgetfulTokenSource>();
    LogCapture log;
    EXPECT_FALSE(source->hasSelectedMergeToken());
    EXPECT_EQ(source->performSelector("mergeToken").get(), nullptr);
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{"-[ForgetfulTokenSource mergeToken]: a subclass must implement this method"}));
}

// The expected lengths are written as sample strings, which shows the format behind each number:
// "September 27, 2026" has 18 characters, "12:58" has 5 and "12:58:00 PM" has 11.
TEST(QVMergeTokenSourceBase, DefaultLengthsAreThoseOfADateAndATimeInTheUsersFormats) {
    AppHarness harness;
    Ref<ForgetfulTokenSource> source = make<ForgetfulTokenSource>();
    EXPECT_EQ(source->defaultDateLength(), std::string("September 27, 2026").size());
    EXPECT_EQ(source->defaultTimeLength(), std::string("12:58").size());
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    // The new format must count on the very next call, with no notification posted and no turn of
    // the run loop.
    defaults->setObjectForKey(String::with("%I:%M:%S %p").get(), ZNRMergeTokenTimeFormatString);
    EXPECT_EQ(source->defaultTimeLength(), std::string("12:58:00 PM").size());
    // The standard defaults are shared by the whole process, so a format left behind would change
    // the lengths that later tests see.
    defaults->removeObjectForKey(ZNRMergeTokenTimeFormatString);
}

TEST(QVSimpleMergeTokenSourceToolTips, ShowTheTemplateAndTheSampleValue) {
    AppHarness harness;
    // Pairs a token with the text expected after its template. A value is quoted, an empty value
    // is called blank, and an image token gets no line for its value even though it has a sample.
    // A token without a sample shows the template alone.
    struct Case {
        Ref<ZNRMergeToken> token;
        std::string suffix;
    } cases[] = {
        {sampled("Name", "x"), "\n  Currently: 'x'"},
        {sampled("Name", ""), "\n  Currently Blank"},
        {sampled("Photo", "photo.png", ZNRValueClassNameImage), ""},
        {sampled("Name", std::nullopt), ""},
        {namedToken("Name"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVSimpleMergeTokenSource::toolTipForToken(c.token.get()),
                  c.token->formattedTemplateString() + c.suffix);
}

TEST(QVMergeTokenBrowserCell, DragsATokenAsTheTokenAndItsNameWithTheTokensLook) {
    AppHarness harness;
    Ref<QVMergeTokenBrowserCell> cell = make<QVMergeTokenBrowserCell>();
    EXPECT_TRUE(cell->canDragOut() && cell->canDragOutFromCellBody());
    EXPECT_FALSE(cell->canBeReordered());
    EXPECT_EQ(cell->pasteboardTypes()->count(), 0u) << "no token: nothing to drag";
    EXPECT_EQ(cell->representingImage(), nullptr);
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName("QVMergeTokenBrowserCellTest");
    // Declaring no types empties the named pasteboard, so the check that follows sees nothing but
    // what the cell itself adds.
    pasteboard->declareTypes({}, nullptr);
    cell->setDataForDragPasteboard(pasteboard);
    EXPECT_TRUE(pasteboard->types().empty());

    Ref<ZNRMergeToken> token = namedToken("Customer Name");
    // Setting the token is all the cell needs: it becomes a leaf and takes the token's display
    // name as its string.
    cell->setRepresentedObject(token.get());
    EXPECT_TRUE(cell->isLeaf());
    EXPECT_EQ(cell->stringValue(), "Customer Name");
    EXPECT_EQ(stringsOf(cell->pasteboardTypes().get()),
              (std::vector<std::string>{QuiveraEngineMergeTokenPasteboardType, NSStringPboardType}));
    // The types are declared before the cell is asked for data, as a pasteboard has to know a type
    // before data can be set for it.
    pasteboard->declareTypes(stringsOf(cell->pasteboardTypes().get()), nullptr);
    cell->setDataForDragPasteboard(pasteboard);
    EXPECT_EQ(pasteboard->stringForType(NSStringPboardType)->string(), "Customer Name");
    Ref<ZNRMergeToken> read = ZNRMergeToken::mergeTokenFromPasteboard(pasteboard);
    // Compared by content, because the token read back from the pasteboard is a new object.
    EXPECT_TRUE(read && read->isEqual(token.get()));

    // Held in a Ref so that the old dictionary stays alive until the end. Otherwise a new one
    // could be made at the same address, and the last comparison would mean nothing.
    Ref<Dictionary> attributes(cell->tokenImageTextAttributes());
    Size text = sizeWithAttributes(token->formattedTemplateString(), attributes.get());
    Ref<Image> image = cell->draggedImageWithFrame(Rect{{0, 0}, {100, 18}});
    ASSERT_NE(image, nullptr);
    // The text is measured with the cell's own attributes and rounded up to whole points, and the
    // width alone gets 6 more. Text of 30.5 by 14.2 would give an image of 37 by 15.
    EXPECT_EQ(image->size().width, std::ceil(text.width) + 6);
    EXPECT_EQ(image->size().height, std::ceil(text.height));
    // The text is centred and then moved down to whole points: 5.25 becomes 5 and 1.4 becomes 1.
    Point origin = QVMergeTokenBrowserCell::tokenImageTextOrigin({41, 17}, {30.5f, 14.2f});
    EXPECT_EQ(origin.x, 5) << "floor((41 - 30.5) / 2)";
    EXPECT_EQ(origin.y, 1) << "floor((17 - 14.2) / 2)";

    postFormatChange("ZNRGraphicDefaultFont");
    EXPECT_NE(cell->tokenImageTextAttributes(), attributes.get())
        << "made again after the default font changed";
}

TEST(QVMergeTokenBrowserCell, BadgesByValueClassFromTheShippedList) {
    AppHarness harness;
    Image* string = QVMergeTokenBrowserCell::imageForClassName(ZNRValueClassNameString);
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->size(), (Size{36, 14})) << "a text badge";
    // An unknown class shares the image of "Default". The check for null that follows is needed,
    // since two missing images would be equal too.
    EXPECT_EQ(QVMergeTokenBrowserCell::imageForClassName("NoSuchClass"),
              QVMergeTokenBrowserCell::imageForClassName("Default"));
    EXPECT_NE(QVMergeTokenBrowserCell::imageForClassName("Default"), nullptr);
    // An empty name means no badge at all and does not fall back to "Default".
    EXPECT_EQ(QVMergeTokenBrowserCell::imageForClassName(""), nullptr);
    for (const char* name :
         {ZNRValueClassNameImage, "ToOne", "ToMany", "NSAttributedString", ZNRValueClassNameDate})
        EXPECT_NE(QVMergeTokenBrowserCell::images()->objectForKey(name), nullptr) << name;
    // The size is asked of the class, not of a cell, so the class object is cast to reach the
    // method. It has to leave room for at least the 36 by 14 text badge.
    Size side = metaclassCast<QVMergeTokenBrowserCell>(QVMergeTokenBrowserCell::classObject())
                    ->sizeForRepresentingImages();
    EXPECT_GE(side.width, 36);
    EXPECT_GE(side.height, 14);
    // Half the difference between the given height and the badge's 14, rounded up. Rounding goes
    // towards positive infinity, so 1.5 becomes 2 but -1.5 becomes -1, not -2.
    EXPECT_EQ(QVMergeTokenBrowserCell::textTypeImageRaise(17), 2) << "ceil((17 - 14) * 0.5)";
    EXPECT_EQ(QVMergeTokenBrowserCell::textTypeImageRaise(11), -1) << "ceil((11 - 14) * 0.5)";
    EXPECT_THROW(QVMergeTokenBrowserCell::makeImageForClassNameFromBundle("NoPicture", Bundle::mainBundle()),
                 Exception);
}

TEST(QVMergeTokenBrowserCell, TheStyledTextBadgeShrinksFromFirstToLastCharacter) {
    AppHarness harness;
    // Collects the point size of each character's font. A character without a font counts as 0, so
    // a gap in the attributes shows up as a wrong number instead of a crash.
    auto sizes = [](const std::string& text) {
        Ref<AttributedString> styled = QVMergeTokenBrowserCell::attributedStringTypeText(text);
        std::vector<float> points;
        for (std::size_t i = 0; i < styled->length(); ++i) {
            auto* font = dynamicCast<Font>(styled->attributeAtIndex(NSFontAttributeName, i));
            points.push_back(font ? font->pointSize() : 0);
            EXPECT_NE(styled->attributeAtIndex(NSParagraphStyleAttributeName, i), nullptr);
        }
        return points;
    };
    // The first character has 13 points, the last 9 and those between 11. With two characters
    // there is no middle to step through, and both get 11.
    EXPECT_EQ(sizes("Abcd"), (std::vector<float>{13, 11, 11, 9}));
    EXPECT_EQ(sizes("Abc"), (std::vector<float>{13, 11, 9}));
    EXPECT_EQ(sizes("Ab"), (std::vector<float>{11, 11}));
}

TEST(QVMergeTokenFixturePlugin, ItsSourceListsADozenTokensWithABadgeEach) {
    AppHarness harness;
    Bundle* plugin = Bundle::bundleWithPath(QUIVERA_INSPECTORS_PLUGIN);
    ASSERT_NE(plugin, nullptr);
    std::string error;
    // The plug-in is loaded before the manager is asked for, because the manager looks for source
    // classes when it is first made and would not find one that arrives later.
    ASSERT_TRUE(plugin->load(&error)) << error;
    QVMergeTokenManager* manager = QVMergeTokenManager::sharedMergeTokenManager();
    // The cast gives null both for a missing source and for one of another kind, so the assertion
    // below covers the two cases.
    auto* source = dynamicCast<QVSimpleMergeTokenSource>(manager->mergeTokenSourceWithName("Fixture Tokens"));
    ASSERT_NE(source, nullptr);
    Ref<ZNRDocument> document = make<ZNRDocument>();
    document->addPage();
    // Called for its effect, with the result dropped: the palette has to exist before it is
    // updated for the document.
    manager->mergeTokenPanel();
    manager->updateMergeTokenPanelFromDocument(document.get());
    ASSERT_EQ(source->numberOfMergeTokens(), 12u);
    // Eleven neighbouring pairs are compared. Strictly less also rules out two tokens of the same
    // name.
    for (unsigned i = 0; i + 1 < source->numberOfMergeTokens(); ++i)
        EXPECT_LT(source->tokenAtIndex(i)->displayName(), source->tokenAtIndex(i + 1)->displayName());
    Matrix* column = source->browser()->matrixInColumn(0);
    ASSERT_EQ(column->numberOfRows(), 12);
    for (long row = 0; row < 12; ++row) {
        auto* cell = dynamicCast<QVMergeTokenBrowserCell>(column->cellAtRow(row, 0));
        ASSERT_NE(cell, nullptr);
        EXPECT_NE(cell->representingImage(), nullptr) << cell->stringValue();
    }
    EXPECT_EQ(source->browser()->titleOfColumn(0), "Customer");
}
