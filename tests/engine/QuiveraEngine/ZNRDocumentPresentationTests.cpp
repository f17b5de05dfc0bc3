// The document's presentation settings: defaults, undo, and the package,
// including documents saved before the settings existed.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

#include "appkit/Color.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/values/Dictionary.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>

using namespace ns;

namespace {

// Runs the same table of settings through undo, redo, a package written and read back, and
// contents with the settings' keys taken out. Each entry pairs a change with a check for its
// result, so one loop serves every setting and the entry's name tells which one failed. The
// opposite state, a document with nothing set, is checked in one place for both a new document and
// one loaded without the keys. The last test leaves the table aside and looks at how odd numbers
// of seconds are stored.
struct PresentationSetting {
    const char* name;
    std::function<void(ZNRDocument*)> change;
    std::function<bool(ZNRDocument*)> changed;
};

// Every value here must differ from the default, such as start page 3 against 1 or blue against
// black. Otherwise the check would still hold after undo and the test would fail.
const std::vector<PresentationSetting>& presentationSettings() {
    // Static, so the lambdas can use it without a capture and it lives as long as the table that
    // refers to it.
    static const Ref<Color> blue = Color::colorWithCalibratedRed(0, 0, 1, 1);
    static const std::vector<PresentationSetting> settings{
        {"use timer", [](ZNRDocument* d) { d->setPresentationUseTimer(true); },
         [](ZNRDocument* d) { return d->presentationUseTimer(); }},
        {"seconds per page", [](ZNRDocument* d) { d->setPresentationSecondsPerPage(9); },
         [](ZNRDocument* d) { return d->presentationSecondsPerPage() == 9; }},
        {"run in loop", [](ZNRDocument* d) { d->setPresentationRunInLoop(true); },
         [](ZNRDocument* d) { return d->presentationRunInLoop(); }},
        {"background colour", [](ZNRDocument* d) { d->setPresentationBackgroundColor(blue.get()); },
         [](ZNRDocument* d) { return d->presentationBackgroundColor()->isEqual(blue.get()); }},
        {"start page", [](ZNRDocument* d) { d->setPresentationStartPage(3); },
         [](ZNRDocument* d) { return d->presentationStartPage() == 3; }},
    };
    return settings;
}

void expectPresentationDefaults(ZNRDocument* document) {
    EXPECT_FALSE(document->presentationUseTimer());
    EXPECT_EQ(document->presentationSecondsPerPage(), ZNRDocument::defaultPresentationSecondsPerPage);
    EXPECT_FALSE(document->presentationRunInLoop());
    EXPECT_TRUE(document->presentationBackgroundColor()->isEqual(Color::blackColor().get()));
    EXPECT_EQ(document->presentationStartPage(), 1);
}

} // namespace

TEST(ZNRDocumentPresentation, EachSettingIsOneUndoStepAndTravelsInThePackage) {
    ScratchFolder folder;
    Ref<ZNRDocument> document = make<ZNRDocument>();
    expectPresentationDefaults(document.get());
    UndoManager* undo = document->undoManager();
    // Groups are opened and closed by hand in the loop, so each change is a step of its own and
    // one undo takes back just that setting.
    undo->setGroupsByEvent(false);
    for (const PresentationSetting& setting : presentationSettings()) {
        undo->beginUndoGrouping();
        setting.change(document.get());
        undo->endUndoGrouping();
        EXPECT_TRUE(setting.changed(document.get())) << setting.name;
        undo->undo();
        EXPECT_FALSE(setting.changed(document.get())) << setting.name << " undone";
        // Redo leaves the change in place, so all five settings are away from their defaults when
        // the package is written below.
        undo->redo();
        EXPECT_TRUE(setting.changed(document.get())) << setting.name << " redone";
    }

    std::string path = folder / "Show.qvdoc";
    std::string error;
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), path, &error)) << error;
    // A new document starts at the defaults, so a setting that was not written or not read back
    // shows up as unchanged.
    Ref<ZNRDocument> reopened = make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(reopened.get(), path, &error)) << error;
    for (const PresentationSetting& setting : presentationSettings())
        EXPECT_TRUE(setting.changed(reopened.get())) << setting.name << " after opening";
}

TEST(ZNRDocumentPresentation, ADocumentSavedWithoutTheSettingsOpensWithTheDefaults) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    // Everything is changed first, so a value that survived the removal of its key would show up
    // against the defaults.
    for (const PresentationSetting& setting : presentationSettings()) setting.change(document.get());
    // The keys are removed from a mutable copy, which is then loaded directly without going
    // through a package.
    Ref<MutableDictionary> older = dynamicCast<MutableDictionary>(document->contentsForArchiving()->mutableCopy());
    for (const char* key : {ZNRPresentationUseTimerKey, ZNRPresentationSecondsPerPageKey, ZNRPresentationRunInLoopKey,
                            ZNRPresentationBackgroundColorKey, ZNRPresentationStartPageKey})
        older->removeObjectForKey(key);
    Ref<ZNRDocument> opened = make<ZNRDocument>();
    opened->loadContents(older.get());
    expectPresentationDefaults(opened.get());
}

TEST(ZNRDocumentPresentation, SecondsPerPageAreWholeAndNeverNegative) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    struct Case {
        float given, kept;
    };
    // Fractions are cut off, not rounded: 2.7 gives 2, not 3. NAN compares false with every number
    // and INFINITY is not below zero, so a plain test for negative values would let both through.
    for (Case c : {Case{2.7f, 2}, Case{0, 0}, Case{-4, 0}, Case{NAN, 0}, Case{INFINITY, 0}}) {
        document->setPresentationSecondsPerPage(c.given);
        EXPECT_EQ(document->presentationSecondsPerPage(), c.kept) << c.given;
    }
}
