// Print info: named paper sizes, orientation, a driver that refuses sizes, copies and archives.
#include "appkit/Document.h"
#include "appkit/PrintInfo.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Dictionary.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/values/Data.h"
#include "foundation/values/Number.h"
#include "foundation/values/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

// Takes each paper through three steps: chosen upright, turned to landscape, then replaced by
// Letter while still in landscape. Turning swaps width and height but keeps the name, and choosing
// a name keeps the orientation, so neither setting undoes the other.
TEST(PrintInfo, NamedPapersTurnWithTheOrientation) {
    struct Case {
        const char* name;
        ns::Size upright;
    };
    // Sizes are upright and in points, 72 to the inch: Letter's 8.5 by 11 inches make 612 by 792.
    const Case cases[] = {{"Letter", {612, 792}}, {"Legal", {612, 1008}}, {"A4", {595, 842}},
                          {"A5", {420, 595}},     {"B5", {499, 709}},     {"Tabloid", {792, 1224}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = ns::PrintInfo::withDefaults();
        ASSERT_TRUE(info->setPaperName(c.name));
        EXPECT_EQ(info->paperSize(), c.upright);
        EXPECT_EQ(info->paperName(), c.name);
        info->setOrientation(ns::LandscapeOrientation);
        EXPECT_EQ(info->paperSize(), (ns::Size{c.upright.height, c.upright.width}));
        EXPECT_EQ(info->paperName(), c.name);
        // A name chosen in landscape keeps the landscape shape.
        ASSERT_TRUE(info->setPaperName("Letter"));
        EXPECT_EQ(info->paperSize(), (ns::Size{792, 612}));
        info->setOrientation(ns::PortraitOrientation);
        EXPECT_EQ(info->paperSize(), (ns::Size{612, 792}));
    }
    // An unknown name is reported by the answer false, not by an exception.
    EXPECT_FALSE(ns::PrintInfo::withDefaults()->setPaperName("Napkin"));
}

TEST(PrintInfo, PaperSizeSetsOrientationAndName) {
    auto info = ns::PrintInfo::withDefaults();
    EXPECT_EQ(info->paperName(), "Letter");
    // Wider than tall means landscape. The name is found whichever way the paper lies: 842 by 595
    // is A4's 595 by 842 turned.
    ASSERT_TRUE(info->setPaperSize({842, 595}));
    EXPECT_EQ(info->orientation(), ns::LandscapeOrientation);
    EXPECT_EQ(info->paperName(), "A4");
    // Taller than wide goes back to portrait. A size that matches no named paper is still
    // accepted, and its name is then empty.
    ASSERT_TRUE(info->setPaperSize({300, 400}));
    EXPECT_EQ(info->orientation(), ns::PortraitOrientation);
    EXPECT_EQ(info->paperName(), "");
    // 2 is neither of the two orientations; unlike a refused paper, a bad orientation raises an
    // exception.
    EXPECT_THROW(info->setOrientationInt(2), ns::Exception);
}

TEST(PrintInfo, RefusedSizesLeaveThePaperAsItWas) {
    // Plays a driver that takes paper up to 700 by 1000. A4 at 595 by 842 passes, while Legal at
    // 612 by 1008 fails by its height alone.
    ns::PrintInfo::setPaperSizeValidator([](ns::Size s) { return s.width <= 700 && s.height <= 1000; });
    auto info = ns::PrintInfo::withDefaults();
    ASSERT_TRUE(info->setPaperName("A4"));
    // The second and third sizes stay within the validator's upper limits, so their refusal shows
    // that sides of zero or less are turned down apart from it.
    for (ns::Size refused : {ns::Size{612, 1008}, ns::Size{0, 500}, ns::Size{-10, 500}}) {
        EXPECT_FALSE(info->setPaperSize(refused));
        EXPECT_EQ(info->paperSize(), (ns::Size{595, 842}));
        EXPECT_EQ(info->paperName(), "A4");
    }
    // Choosing by name is subject to the validator as well, and a refusal again leaves the old
    // paper in place.
    EXPECT_FALSE(info->setPaperName("Legal"));
    EXPECT_EQ(info->paperSize(), (ns::Size{595, 842}));
}

TEST(PrintInfo, CopiesArchivesAndTheSettingsDictionary) {
    auto info = ns::PrintInfo::withDefaults();
    info->setPaperName("A5");
    info->setOrientation(ns::LandscapeOrientation);
    info->setLeftMargin(10);
    info->setScalingFactor(0.5);
    // The scale stays at 0.5, as the value read back from the archive confirms.
    info->setScalingFactor(0); // refused
    info->setHorizontalPagination(ns::FitPagination);
    info->setVerticallyCentered(false);

    auto copy = ns::dynamicCast<ns::PrintInfo>(info->copy());
    // A copy that shared its settings with the original would turn the original's A5 into Letter
    // here.
    copy->setPaperName("Letter");
    EXPECT_EQ(info->paperName(), "A5");

    // The dictionary is live and uses the platform's keys.
    auto* orientation = ns::dynamicCast<ns::Number>(info->dictionary()->objectForKey("NSOrientation"));
    ASSERT_TRUE(orientation);
    EXPECT_EQ(orientation->intValue(), 1);
    // Written past the setter, straight into the dictionary. The getter has to read the same
    // storage, so a margin held in a separate field would fail the next check.
    info->dictionary()->setObjectForKey(ns::Number::withDouble(20).get(), "NSTopMargin");
    EXPECT_EQ(info->topMargin(), 20);

    // Archived after the direct write, so the top margin of 20 has to survive the round trip along
    // with the values set by methods.
    auto data = ns::KeyedArchiver::archivedDataWithRootObject(info.get());
    auto back = ns::dynamicCast<ns::PrintInfo>(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get()));
    ASSERT_TRUE(back);
    // A5 is 420 by 595 upright; the landscape setting turns it.
    EXPECT_EQ(back->paperSize(), (ns::Size{595, 420}));
    EXPECT_EQ(back->paperName(), "A5");
    EXPECT_EQ(back->orientation(), ns::LandscapeOrientation);
    EXPECT_EQ(back->leftMargin(), 10);
    EXPECT_EQ(back->topMargin(), 20);
    EXPECT_EQ(back->scalingFactor(), 0.5);
    EXPECT_EQ(back->horizontalPagination(), ns::FitPagination);
    EXPECT_FALSE(back->isVerticallyCentered());
}

// Adds nothing to its base class, so what the test sees is the behaviour of ns::Document itself.
class PlainDocument : public ns::Document {
    NS_OBJECT(PlainDocument, ns::Document)
};
NS_DEFINE_CLASS(PlainDocument)

TEST(PrintInfo, DocumentsStartFromACopyOfTheSharedInfo) {
    // Set before the document exists, because the document's own info starts as a copy of the
    // shared one and should show this name.
    ns::PrintInfo::sharedPrintInfo()->setPaperName("A4");
    auto document = ns::make<PlainDocument>();
    ns::PrintInfo* own = document->printInfo();
    ASSERT_NE(own, ns::PrintInfo::sharedPrintInfo());
    EXPECT_EQ(own->paperName(), "A4");
    own->setPaperName("Legal");
    EXPECT_EQ(ns::PrintInfo::sharedPrintInfo()->paperName(), "A4");
    auto replacement = ns::PrintInfo::withDefaults();
    document->setPrintInfo(replacement.get());
    // An info handed over becomes the document's own object as it is; no copy is made, unlike at
    // the start.
    EXPECT_EQ(document->printInfo(), replacement.get());
}



// A keyed archive is itself a binary property list: read as settings (as a
// damaged one is, once the archive refuses it) it brings the archive's object
// references along, which no archive can save. They are left out, so the
// settings read are settings the document saves and reads back.
TEST(PrintInfo, AnArchiveReadAsSettingsKeepsOnlyWhatCanBeSavedAgain) {
    auto original = ns::PrintInfo::withDefaults();
    original->setPaperName("A4");
    ns::Ref<ns::Data> archive = ns::KeyedArchiver::archivedDataWithRootObject(original.get());
    // Reads the archive with the plain property list reader instead of the unarchiver, which
    // exposes the archive's inner entries as if they were settings.
    auto read = ns::dynamicCast<ns::Dictionary>(ns::PropertyListSerialization::propertyListWithData(archive->span()));
    ASSERT_TRUE(read);
    // Makes sure that the input really holds an entry to be left out; without it the two null
    // checks below would prove nothing.
    ASSERT_TRUE(read->objectForKey("$top"));
    auto info = ns::PrintInfo::withDictionary(read.get());
    EXPECT_EQ(info->dictionary()->objectForKey("$top"), nullptr);
    EXPECT_EQ(info->dictionary()->objectForKey("$objects"), nullptr);
    ns::Ref<ns::Object> again;
    ASSERT_NO_THROW(again = ns::KeyedUnarchiver::unarchiveObjectWithData(
                        ns::KeyedArchiver::archivedDataWithRootObject(info.get())->span()));
    auto* reread = ns::dynamicCast<ns::PrintInfo>(again.get());
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->paperSize(), info->paperSize());
    // Equal counts show that the second round trip neither lost a setting nor brought one in.
    EXPECT_EQ(reread->dictionary()->count(), info->dictionary()->count());
}

// Settings read from a file or an archive that no page could print with (a
// zero scale, a margin or scale that is not finite, a paper of no size) read
// as the defaults, as missing ones do; the file is one the search found.
TEST(PrintInfo, SettingsNoPageCouldUseReadAsTheDefaults) {
    // Without the variable, the parent of the working directory is taken as the source tree.
    const char* source = std::getenv("QUIVERA_SOURCE_DIR");
    std::ifstream file(std::string(source ? source : "..") + "/tests/fixtures/saved-state/unusable-print-settings.plist");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty text, so a wrong path stops here and is not
    // mistaken for a parsing failure.
    ASSERT_FALSE(text.empty());
    auto read = ns::dynamicCast<ns::Dictionary>(ns::PropertyListSerialization::propertyListWithData(
        {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
    ASSERT_TRUE(read);
    auto fromFile = ns::PrintInfo::withDictionary(read.get());
    // The defaults are full scale, upright Letter and a margin of 72 points, which is one inch.
    EXPECT_EQ(fromFile->scalingFactor(), 1);
    EXPECT_EQ(fromFile->paperSize(), (ns::Size{612, 792}));
    EXPECT_EQ(fromFile->leftMargin(), 72);

    // NaN answers false to every ordered comparison, so a test such as "less than zero" would let
    // it through; it needs a case of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* key;
        ns::Ref<ns::Object> value;
    };
    // Each case spoils a single setting and leaves the others out.
    const Case cases[] = {
        {ns::NSPrintLeftMargin, ns::Number::withDouble(nan)},
        {ns::NSPrintScalingFactor, ns::Number::withDouble(inf)},
        {ns::NSPrintScalingFactor, ns::Number::withDouble(-2)},
        {ns::NSPrintPaperSize, ns::Value::with(ns::Size{-1, 0})},
        {ns::NSPrintPaperSize, ns::Value::with(ns::Size{std::numeric_limits<float>::infinity(), 10})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto settings = ns::make<ns::MutableDictionary>();
        settings->setObjectForKey(c.value.get(), c.key);
        auto info = ns::PrintInfo::withDictionary(settings.get());
        // The same values are expected in every case, as a setting that is missing and one that
        // cannot be used both read as the default.
        EXPECT_EQ(info->leftMargin(), 72);
        EXPECT_EQ(info->scalingFactor(), 1);
        EXPECT_EQ(info->paperSize(), (ns::Size{612, 792}));
        const ns::Rect printable = info->imageablePageBounds();
        // An infinite or NaN value that slipped past the getters' checks could still surface in
        // the printable area, so its size is tested too.
        EXPECT_TRUE(std::isfinite(printable.size.width) && std::isfinite(printable.size.height));
    }
}

} // namespace
