/*
 * Drives alert panels, sheets, and save and open panels the way a user would, and checks the
 * codes, paths and delegate messages that come back. A modal run returns only after an answer, so
 * tests queue the user's steps on the AppHarness first and then start the run, which takes them in
 * order. A sheet returns at once instead: the test finds it through its window's attachedSheet(),
 * presses or types, and then reads what the delegate recorded. The delegate classes are reached by
 * selector and keep what they heard in public lists. FileFixture gives each file test a folder of
 * its own, and BrowsingFixture adds nested and hidden entries to it.
 */
#include "appkit/Alert.h"
#include "foundation/values/Dictionary.h"
#include "appkit/TextField.h"
#include "appkit/TextView.h"
#include "appkit/AttributedString.h"
#include "appkit/AttributeNames.h"
#include "appkit/AlertPanels.h"
#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/Event.h"
#include "appkit/ColorPanel.h"
#include "appkit/ListView.h"
#include "appkit/OpenPanel.h"
#include "appkit/PopUpButton.h"
#include "appkit/SavePanel.h"
#include "appkit/ScrollView.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(AlertPanels, EachButtonAnswersItsCode) {
    AppHarness harness;
    struct Case {
        const char* press;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{"Save", ns::AlertDefaultReturn},
                                           {"Don't Save", ns::AlertAlternateReturn},
                                           {"Cancel", ns::AlertOtherReturn}}) {
        // The press is queued first because the next call does not return until a button is
        // pressed.
        harness.thenUserPresses(c.press);
        EXPECT_EQ(ns::RunAlertPanel("Close", "Save changes?", "Save", "Don't Save", "Cancel"), c.expected) << c.press;
    }
    // Without an alternate button the other button still answers as the other.
    harness.thenUserPresses("Quit");
    EXPECT_EQ(ns::RunCriticalAlertPanel("Error", "Disk full", "OK", "", "Quit"), ns::AlertOtherReturn);
    // An empty default title is "OK"; Return presses the default, Escape Cancel.
    harness.thenUserPresses("OK");
    EXPECT_EQ(ns::RunInformationalAlertPanel("Note", "Done"), ns::AlertDefaultReturn);
    harness.thenUser([&](ns::Window* modal) { harness.postKey(modal, ns::CarriageReturnCharacter); });
    EXPECT_EQ(ns::RunAlertPanel("Confirm", "Go on?", "Go", "Cancel"), ns::AlertDefaultReturn);
    harness.thenUser([&](ns::Window* modal) { harness.postKey(modal, ns::EscapeCharacter); });
    // Escape goes by the title: Cancel is the second button here, so the code is the alternate
    // one, not the other one as in the loop above.
    EXPECT_EQ(ns::RunAlertPanel("Confirm", "Go on?", "Go", "Cancel"), ns::AlertAlternateReturn);
    // A queued answer left over would mean that a panel returned without waiting for its user.
    EXPECT_EQ(harness.answersLeft(), 0u);
}

TEST(Alert, ShowsTextAsGivenAndAnswersButtonOrder) {
    AppHarness harness;
    auto alert = ns::make<ns::Alert>();
    alert->setMessageText("Replace?");
    // The percent signs look like format directives, so this text would change if it were ever
    // used as a format.
    alert->setInformativeText("100% of \"%@\" will be lost");
    alert->setAlertStyle(ns::AlertStyle::Critical);
    alert->addButtonWithTitle("Replace");
    alert->addButtonWithTitle("Cancel");
    alert->addButtonWithTitle("Keep Both");
    harness.thenUser([&](ns::Window* modal) {
        // The message is a text field showing the text unchanged.
        bool shown = false;
        // The text is searched for among all controls, so the test does not depend on the order of
        // the subviews.
        for (const auto& view : modal->contentView()->subviews())
            if (auto* control = ns::dynamicCast<ns::Control>(view.get()))
                shown = shown || control->stringValue() == "100% of \"%@\" will be lost";
        // This is an EXPECT so that the button below is still pressed when the text is missing;
        // leaving early would leave the modal run without its answer.
        EXPECT_TRUE(shown);
        harness.pressButton(modal, "Keep Both");
    });
    // The code follows the order in which buttons were added: "Keep Both" came third.
    EXPECT_EQ(alert->runModal(), ns::AlertThirdButtonReturn);
    EXPECT_FALSE(alert->window()->isVisible());
}

// Escape presses Cancel, also when Cancel is the default button (Return's);
// an alert that only tells has nothing to cancel: Escape presses its one button.
TEST(Alert, EscapePressesCancelOrTheOnlyButton) {
    AppHarness harness;
    // In the second row Cancel stands first and so is also the default button; its code is then
    // the first one.
    const struct {
        std::vector<const char*> buttons;
        int expected;
    } cases[] = {{{"OK"}, ns::AlertFirstButtonReturn},
                 {{"Cancel", "Continue"}, ns::AlertFirstButtonReturn},
                 {{"Save", "Cancel"}, ns::AlertSecondButtonReturn}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons.size());
        auto alert = ns::make<ns::Alert>();
        alert->setMessageText("Go on?");
        for (const char* title : c.buttons) alert->addButtonWithTitle(title);
        harness.thenUser([&](ns::Window* modal) { harness.postKey(modal, ns::EscapeCharacter); });
        EXPECT_EQ(alert->runModal(), c.expected);
        EXPECT_FALSE(alert->window()->isVisible());
    }
}

// A text that takes more lines than its field's usual height gets the room
// it needs; the fields never overlap and the buttons stay at the bottom.
TEST(Alert, LongTextsGrowThePanelInsteadOfBeingCutOff) {
    AppHarness harness;
    // grows says whether the panel's content must become taller than 150.
    struct Case {
        std::string message, informative;
        bool grows;
    } cases[] = {
        {"Replace?", "Short.", false},
        {"Do you want to save the changes you made in the document \u201cA Rather Long Document Name.qvdoc\u201d?",
         "Your changes will be lost if you don't save them.", true},
        {"Replace?",
         "An informative text of a great many words that goes on and on, line after line, well past the "
         "three lines an informative text is usually given in an alert panel of this size, and then on some more.",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + " / " + c.informative);
        auto alert = ns::make<ns::Alert>();
        alert->setMessageText(c.message);
        alert->setInformativeText(c.informative);
        harness.thenUser([&](ns::Window* modal) {
            std::vector<ns::Rect> texts;
            for (const auto& view : modal->contentView()->subviews())
                if (auto* field = ns::dynamicCast<ns::TextField>(view.get())) {
                    ns::Rect frame = field->frame();
                    // The wrapped text fits its field.
                    auto attributes = ns::make<ns::MutableDictionary>();
                    // The text is measured in the field's own font, since another font would wrap
                    // at other places.
                    attributes->setObjectForKey(field->font(), ns::NSFontAttributeName);
                    // The width is 4 less than the field's, and the height of 10000 leaves room
                    // for any number of lines here, so the result is the height the wrapped text
                    // really needs.
                    ns::Rect needed = ns::AttributedString::with(field->stringValue(), attributes.get())
                                          ->boundingRectWithSize({frame.size.width - 4, 10000},
                                                                 ns::StringDrawingUsesLineFragmentOrigin);
                    EXPECT_LE(needed.size.height, frame.size.height) << field->stringValue();
                    texts.push_back(frame);
                }
            // One field is the message and the other the informative text; the message comes first
            // among the subviews.
            ASSERT_EQ(texts.size(), 2u);
            // The y axis points up, so the message's lower edge must not be below the informative
            // text's upper edge: if that text starts at 60 and is 40 high, the message starts at
            // 100 or more.
            EXPECT_GE(texts[0].origin.y, texts[1].origin.y + texts[1].size.height) << "the texts overlap";
            // Comparing with grows checks both ways: short texts must not enlarge the panel
            // either.
            EXPECT_EQ(modal->contentView()->frame().size.height > 150, c.grows);
            harness.pressButton(modal, "OK");
        });
        EXPECT_EQ(alert->runModal(), ns::AlertFirstButtonReturn);
    }
}

class SheetDelegate : public ns::Object {
    NS_OBJECT(SheetDelegate, ns::Object)
    static void describeClass(ns::ClassBuilder<SheetDelegate>& b) {
        // These names are what the tests pass as ns::SEL; a call finds its method only when the
        // spelling, colons included, is the same.
        b.method("sheetDidEnd:returnCode:contextInfo:", &SheetDelegate::didEnd)
            .method("sheetDidDismiss:returnCode:contextInfo:", &SheetDelegate::didDismiss);
    }

public:
    // Besides the code, the entry notes whether the sheet is still on screen at the moment of the
    // call, which cannot be found out afterwards. A null sheet is also written as "gone".
    void didEnd(ns::Window* sheet, int code, ns::Object* context) {
        events.push_back("end " + std::to_string(code) + (sheet && sheet->isVisible() ? " shown" : " gone"));
        contexts.emplace_back(context);
    }
    // The context is not recorded here, so contexts has entries from didEnd only and its last one
    // belongs to the latest end.
    void didDismiss(ns::Window* sheet, int code, ns::Object*) {
        events.push_back("dismiss " + std::to_string(code) + (sheet && sheet->isVisible() ? " shown" : " gone"));
    }
    std::vector<std::string> events;
    // Held by Ref so that a context can still be compared after the call that passed it.
    std::vector<ns::Ref<ns::Object>> contexts;
};
NS_DEFINE_CLASS(SheetDelegate)

TEST(AlertSheets, DidEndHearsCodeAndContextThenDismiss) {
    AppHarness harness;
    auto window = harness.showWindow({{100, 100}, {500, 400}});
    auto delegate = ns::make<SheetDelegate>();
    auto context = ns::String::with("the context");
    struct Case {
        const char* press;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{"Delete", ns::AlertDefaultReturn}, {"Cancel", ns::AlertAlternateReturn}}) {
        // The delegate serves both rounds, so the earlier round's entries have to go before the
        // exact comparison below.
        delegate->events.clear();
        // The empty third title leaves the sheet with two buttons. The call returns while the
        // sheet is still up, so the answer comes from the steps that follow and not from a queue.
        ns::BeginAlertSheet("Delete?", "Delete", "Cancel", "", window.get(), delegate.get(),
                            ns::SEL("sheetDidEnd:returnCode:contextInfo:"),
                            ns::SEL("sheetDidDismiss:returnCode:contextInfo:"), context.get(), "It goes for good.");
        ns::Window* sheet = window->attachedSheet();
        ASSERT_NE(sheet, nullptr);
        harness.pressButton(sheet, c.press);
        // The loop must run before the events are read, so that the messages caused by the press
        // have arrived.
        harness.runUntilIdle();
        std::string code = std::to_string(c.expected);
        // The first message comes while the sheet is still visible, the second once it is gone.
        // Code that opens another panel on the same window therefore belongs in the second.
        EXPECT_EQ(delegate->events, (std::vector<std::string>{"end " + code + " shown", "dismiss " + code + " gone"}));
        // The pointers are compared: the delegate must get the very object that was handed in, not
        // an equal one.
        EXPECT_EQ(delegate->contexts.back().get(), context.get());
        EXPECT_EQ(window->attachedSheet(), nullptr);
    }

    // The alert class's sheet hears the button order codes (with the alert, not a window, first).
    auto alert = ns::make<ns::Alert>();
    alert->addButtonWithTitle("OK");
    alert->addButtonWithTitle("Cancel");
    // This form takes one selector only, so no dismiss entry follows the end.
    alert->beginSheetModalForWindow(window.get(), delegate.get(), ns::SEL("sheetDidEnd:returnCode:contextInfo:"),
                                    nullptr);
    // Escape presses Cancel, which was added second.
    harness.typeKey(window->attachedSheet(), ns::EscapeCharacter);
    // "gone" says nothing about the screen here, because the first argument is not a window.
    EXPECT_EQ(delegate->events.back(), "end 1001 gone");
    EXPECT_EQ(window->attachedSheet(), nullptr);
}

class FileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name make the folder unique, so tests running side by side
        // do not touch each other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("quivera-panels-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "sub");
        // Each temporary stream writes one byte and closes its file at the end of the statement,
        // so the files are complete before the test body starts.
        for (const char* name : {"a.plist", "b.plist", "c.txt", "locked.plist"}) std::ofstream(folder / name) << "x";
    }
    // Removes the whole tree, with anything a test added to it.
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Gives the full path in the form the panels answer, so results can be compared as strings.
    std::string path(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};

class NameFilter : public ns::Object {
    NS_OBJECT(NameFilter, ns::Object)
    static void describeClass(ns::ClassBuilder<NameFilter>& b) {
        // The first selector decides whether a chosen name is accepted, the second whether an
        // entry is listed at all.
        b.method("panel:isValidFilename:", &NameFilter::isValid).method("panel:shouldShowFilename:", &NameFilter::shows);
    }

public:
    // Notes every path it is asked about, also those it refuses, so a test can see both the order
    // of the questions and names that were never asked about.
    bool isValid(ns::Object*, std::string path) {
        asked.push_back(path);
        return path.find("locked") == std::string::npos;
    }
    // With hideB off everything is shown. Tests may switch it while a panel is up, and the list
    // follows once the panel asks again.
    bool shows(ns::Object*, std::string path) { return !hideB || path.find("b.plist") == std::string::npos; }
    std::vector<std::string> asked;
    bool hideB = false;
};
NS_DEFINE_CLASS(NameFilter)

TEST_F(FileFixture, SavePanelAddsRequiredTypeAndDelegateMayRefuse) {
    AppHarness harness;
    // One panel serves all the modal runs below, and settings such as the required type stay in
    // force from one run to the next.
    auto panel = ns::SavePanel::savePanel();
    panel->setRequiredFileType("pdf");
    struct Case {
        const char* typed;
        bool allowOthers;
        const char* expected;
    };
    // "report.pdf" does not get its extension twice. "report.txt" becomes "report.txt.pdf" unless
    // other types are allowed, in which case it stays as typed.
    for (const Case& c : std::vector<Case>{{"report", false, "report.pdf"},
                                           {"report.pdf", false, "report.pdf"},
                                           {"report.txt", false, "report.txt.pdf"},
                                           {"report.txt", true, "report.txt"}}) {
        panel->setAllowsOtherFileTypes(c.allowOthers);
        harness.thenUserSaves(c.typed);
        EXPECT_EQ(panel->runModalForDirectory(folder.string(), ""), ns::FileHandlingPanelOKButton);
        EXPECT_EQ(panel->filename(), path(c.expected)) << c.typed;
    }

    // The delegate refuses a name: the panel stays and beeps; an empty name too.
    auto filter = ns::make<NameFilter>();
    panel->setAllowsOtherFileTypes(false);
    panel->setDelegate(filter.get());
    // BeepCount() runs on across tests, so only the difference from this point is meaningful.
    int beeps = ns::BeepCount();
    // The three answers belong to one run: the first two are turned down and leave the panel up,
    // and the third ends it.
    harness.thenUserSaves("locked");
    harness.thenUserSaves("");
    harness.thenUserSaves("fine");
    EXPECT_EQ(panel->runModalForDirectory(folder.string(), "proposed"), ns::FileHandlingPanelOKButton);
    // The delegate is asked about the full path with the extension already added, and is not asked
    // about the empty name at all.
    EXPECT_EQ(filter->asked, (std::vector<std::string>{path("locked.pdf"), path("fine.pdf")}));
    // One beep for the name the delegate refused and one for the empty name.
    EXPECT_EQ(ns::BeepCount() - beeps, 2);
    EXPECT_EQ(panel->filename(), path("fine.pdf"));

    harness.thenUserCancels();
    EXPECT_EQ(panel->runModalForDirectory(folder.string(), "x"), ns::FileHandlingPanelCancelButton);

    // As a sheet: the modal delegate hears OK with the context, then reads the path.
    auto window = harness.showWindow({{100, 100}, {500, 400}});
    auto delegate = ns::make<SheetDelegate>();
    auto sheetPanel = ns::SavePanel::savePanel();
    sheetPanel->setRequiredFileType("pdf");
    // The filter is passed here merely as a context object that can be recognised later; this
    // panel has not been given it as its delegate.
    sheetPanel->beginSheetForDirectory(folder.string(), "export", window.get(), delegate.get(),
                                       ns::SEL("sheetDidEnd:returnCode:contextInfo:"), filter.get());
    // The sheet is the panel itself, not a window wrapped around it.
    EXPECT_EQ(window->attachedSheet(), static_cast<ns::Window*>(sheetPanel.get()));
    // Return accepts the proposed name "export", which gets its extension as in a modal run.
    harness.typeKey(sheetPanel.get(), ns::CarriageReturnCharacter);
    // One entry is all there is, since this call takes no dismiss selector. The panel is still on
    // screen when it is heard.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"end 1 shown"}));
    EXPECT_EQ(delegate->contexts.back().get(), filter.get());
    EXPECT_EQ(sheetPanel->filename(), path("export.pdf"));
    EXPECT_EQ(sheetPanel->directory(), folder.string());
}

TEST_F(FileFixture, SavePanelCreatesFoldersOnlyWhenAllowed) {
    auto panel = ns::SavePanel::savePanel();
    panel->setDirectory(folder.string());
    // The name is taken relative to the panel's directory.
    EXPECT_TRUE(panel->createDirectory("new"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "new"));
    std::string error;
    // A name that leads out of the panel's directory is refused, and the reason is put into the
    // string passed in.
    EXPECT_FALSE(panel->createDirectory("../escape", &error));
    EXPECT_FALSE(error.empty());
    panel->setCanCreateDirectories(false);
    // The error argument may be left out.
    EXPECT_FALSE(panel->createDirectory("other"));
}

TEST_F(FileFixture, OpenPanelFiltersTypesAndChoosesSeveral) {
    AppHarness harness;
    auto panel = ns::OpenPanel::openPanel();
    auto filter = ns::make<NameFilter>();
    panel->setDelegate(filter.get());

    // Only plist files (and folders, to move through) are listed.
    harness.thenUser([&](ns::Window*) {
        // "c.txt" is missing because of the types given to the run below; the list holds full
        // paths in order of name.
        EXPECT_EQ(panel->visibleFilenames(),
                  (std::vector<std::string>{path("a.plist"), path("b.plist"), path("locked.plist"), path("sub")}));
        // Two files without multiple selection, a file of another type and
        // a file the delegate refuses are all turned down; a folder is gone
        // into, not chosen.
        for (std::vector<std::string> refused : std::vector<std::vector<std::string>>{
                 {"a.plist", "b.plist"}, {"c.txt"}, {"locked.plist"}})
            AppHarness::userChooses(panel.get(), refused);
        // Choosing a folder moves the panel into it and keeps the run going, because folders may
        // not be chosen yet.
        AppHarness::userChooses(panel.get(), {"sub"});
        EXPECT_EQ(panel->directory(), path("sub"));
        // The next name is relative, so the panel has to be back in the folder that holds it.
        panel->setDirectory(folder.string());
        AppHarness::userChooses(panel.get(), {"a.plist"});
    });
    EXPECT_EQ(panel->runModalForDirectory(folder.string(), "", {"plist"}), ns::FileHandlingPanelOKButton);
    // Had one of the refused choices been taken, the run would have ended early with other names.
    EXPECT_EQ(panel->filenames(), (std::vector<std::string>{path("a.plist")}));

    panel->setAllowsMultipleSelection(true);
    // Names relative to the directory and full paths may be mixed; both come back as full paths.
    harness.thenUserChooses({"a.plist", path("b.plist")});
    EXPECT_EQ(panel->runModalForDirectory(folder.string(), "", {"plist"}), ns::FileHandlingPanelOKButton);
    EXPECT_EQ(panel->filenames(), (std::vector<std::string>{path("a.plist"), path("b.plist")}));

    // The delegate hides a file; validating the columns drops it from the selection.
    harness.thenUser([&](ns::Window*) {
        // Both files are selected while the filter still shows them, so the change below has
        // something to drop.
        panel->selectFilenames({"a.plist", "b.plist"});
        filter->hideB = true;
        // Changing the filter does nothing by itself: the panel asks its delegate again only
        // through this call.
        panel->validateVisibleColumns();
        EXPECT_EQ(panel->selectedFilenames(), (std::vector<std::string>{path("a.plist")}));
        // Ends the run as the OK button would, with what is left of the selection.
        panel->ok(nullptr);
    });
    EXPECT_EQ(panel->runModalForDirectory(folder.string(), "", {}), ns::FileHandlingPanelOKButton);
    EXPECT_EQ(panel->filenames(), (std::vector<std::string>{path("a.plist")}));

    // Folders may be chosen when allowed; Cancel chooses nothing.
    panel->setCanChooseDirectories(true);
    // With files off and directories on, "sub" is now an answer instead of a folder to move into.
    panel->setCanChooseFiles(false);
    harness.thenUserChooses({"sub"});
    EXPECT_EQ(panel->runModalForDirectory(folder.string(), "", {}), ns::FileHandlingPanelOKButton);
    EXPECT_EQ(panel->filename(), path("sub"));
    harness.thenUserCancels();
    EXPECT_EQ(panel->runModalForDirectory(folder.string(), "", {}), ns::FileHandlingPanelCancelButton);
    // A cancelled run does not leave the previous run's "sub" behind.
    EXPECT_TRUE(panel->filenames().empty());
}

TEST_F(FileFixture, OpenPanelAnswersALinkAsItsFileOnlyWhenItResolvesAliases) {
    AppHarness harness;
    std::filesystem::create_symlink(folder / "a.plist", folder / "link.plist");
    auto panel = ns::OpenPanel::openPanel();
    for (bool resolves : {false, true}) {
        SCOPED_TRACE(resolves ? "resolving" : "not resolving");
        panel->setResolvesAliases(resolves);
        harness.thenUserChooses({"link.plist"});
        ASSERT_EQ(panel->runModalForDirectory(folder.string(), "", {"plist"}), ns::FileHandlingPanelOKButton);
        // The expected path is canonical because the temporary folder may itself lie behind a
        // link, which resolving follows as well.
        EXPECT_EQ(panel->filename(), resolves ? std::filesystem::canonical(folder / "a.plist").string() : path("link.plist"));
    }
    // Resolving is still on from the last round. The answer is nevertheless the path as chosen,
    // not its canonical form.
    harness.thenUserChooses({"b.plist"});
    ASSERT_EQ(panel->runModalForDirectory(folder.string(), "", {"plist"}), ns::FileHandlingPanelOKButton);
    EXPECT_EQ(panel->filename(), path("b.plist")) << "a plain file is answered as chosen";
}

// ---- Browsing -----------------------------------------------------------------

std::vector<std::string> listed(const ns::SavePanel& panel) {
    // Dimmed titles are put in parentheses, so a single comparison covers the order, the titles
    // and which entries can be chosen.
    std::vector<std::string> names;
    for (const auto& row : panel.browser()->rows()) names.push_back(row.dimmed ? "(" + row.title + ")" : row.title);
    return names;
}

// The point of a list row in its window.
ns::Point pointOfRow(ns::ListView* list, long row) {
    // Scrolling comes first: a row outside the visible part would give a point where a click
    // misses the list.
    list->scrollRectToVisible(list->rectOfRow(row));
    // Converting to a null view gives window coordinates, the ones mouse events use.
    ns::Rect rect = list->convertRectToView(list->rectOfRow(row), nullptr);
    // The point lies 20 in from the row's left edge and halfway up, well away from the
    // neighbouring rows.
    return {rect.origin.x + 20, rect.origin.y + rect.size.height / 2};
}

class BrowsingFixture : public FileFixture {
protected:
    void SetUp() override {
        // The base must run first because it creates the folder these entries go into. Its
        // TearDown() removes them too.
        FileFixture::SetUp();
        std::filesystem::create_directories(folder / "sub" / "deeper");
        std::ofstream(folder / "sub" / "inner.plist") << "x";
        std::ofstream(folder / ".hidden.plist") << "x";
    }
};

TEST_F(BrowsingFixture, OpenPanelBrowsesFoldersByKeyboardMouseAndPathPopUp) {
    AppHarness harness;
    auto panel = ns::OpenPanel::openPanel();
    panel->setDirectory(folder.string());
    // The panel is shown without a modal run, so keys can be sent and results checked step by
    // step.
    panel->makeKeyAndOrderFront(nullptr);
    // The keys below are meant for the list, so it has to be the first responder.
    panel->makeFirstResponder(panel->browser());

    // Hidden entries only when asked for; folders carry their marker.
    EXPECT_EQ(listed(*panel), (std::vector<std::string>{"a.plist", "b.plist", "c.txt", "locked.plist", "sub"}));
    // The last row is "sub", the only folder in the list.
    EXPECT_FALSE(panel->browser()->rows().back().marker.empty());
    panel->setShowsHiddenFiles(true);
    // The leading dot sorts the hidden file before all others.
    EXPECT_EQ(listed(*panel).front(), ".hidden.plist");
    panel->setShowsHiddenFiles(false);

    // The arrows and typing select; the selection is the panel's choice.
    harness.typeKey(panel.get(), ns::DownArrowFunctionKey);
    // With nothing selected, the first Down takes the first row.
    EXPECT_EQ(panel->selectedFilenames(), (std::vector<std::string>{path("a.plist")}));
    EXPECT_EQ(panel->nameFieldStringValue(), "a.plist");
    harness.typeText(panel.get(), "su");
    EXPECT_EQ(panel->browser()->selectedTitle(), "sub");

    // Return goes in, Command-Up out (to the folder it came from), Command-Down in again.
    harness.typeKey(panel.get(), ns::CarriageReturnCharacter);
    // Return on a selected folder goes into it instead of finishing the panel.
    EXPECT_EQ(panel->directory(), path("sub"));
    EXPECT_EQ(listed(*panel), (std::vector<std::string>{"deeper", "inner.plist"}));
    EXPECT_EQ(panel->pathPopUp()->titleOfSelectedItem(), "sub");
    // Item 0 is the current folder and item 1 its parent, and so on towards the root.
    EXPECT_EQ(panel->pathPopUp()->itemAtIndex(1)->title(), folder.filename().string());
    harness.typeKey(panel.get(), ns::UpArrowFunctionKey, ns::CommandKeyMask);
    EXPECT_EQ(panel->directory(), folder.string());
    EXPECT_EQ(panel->browser()->selectedTitle(), "sub");
    harness.typeKey(panel.get(), ns::DownArrowFunctionKey, ns::CommandKeyMask);
    EXPECT_EQ(panel->directory(), path("sub"));

    // The path pop-up goes to an ancestor; a double click goes into a folder.
    panel->pathPopUp()->selectItemAtIndex(1);
    // Selecting an item from code does not move the panel; the action a user's choice would send
    // is called here directly.
    panel->choosePathItem(panel->pathPopUp());
    EXPECT_EQ(panel->directory(), folder.string());
    // Row 4 is "sub", after "a.plist", "b.plist", "c.txt" and "locked.plist".
    ns::Point sub = pointOfRow(panel->browser(), 4);
    // A double click arrives as an ordinary press and release followed by a click with count 2 at
    // the same point.
    harness.postMouse(ns::EventType::LeftMouseDown, panel.get(), sub);
    harness.postMouse(ns::EventType::LeftMouseUp, panel.get(), sub);
    harness.click(panel.get(), sub, 0, 2);
    EXPECT_EQ(panel->directory(), path("sub"));

    // The root has no parent: Command-Up beeps and stays.
    panel->setDirectory("/");
    int beeps = ns::BeepCount();
    harness.typeKey(panel.get(), ns::UpArrowFunctionKey, ns::CommandKeyMask);
    EXPECT_EQ(panel->directory(), "/");
    EXPECT_EQ(ns::BeepCount() - beeps, 1);
    // A path that is no folder changes nothing.
    panel->setDirectory(path("a.plist"));
    EXPECT_EQ(panel->directory(), "/");
    // Taken off the screen so that the modal run below starts from a closed panel.
    panel->orderOut(nullptr);

    // Run as a person would: type "s", Return into the folder, "i", Return on the file.
    harness.thenUser([&](ns::Window* modal) {
        harness.postText(modal, "s");
        harness.postKey(modal, ns::CarriageReturnCharacter);
    });
    // This is a separate step because the posted keys take effect only after the first step has
    // returned; the new directory could not be seen there.
    harness.thenUser([&](ns::Window* modal) {
        EXPECT_EQ(panel->directory(), path("sub"));
        harness.postText(modal, "i");
        harness.postKey(modal, ns::CarriageReturnCharacter);
    });
    // Only "sub" starts with "s", and in it only "inner.plist" starts with "i", so one letter is
    // enough each time.
    EXPECT_EQ(panel->runModalForDirectory(folder.string(), "", {"plist"}), ns::FileHandlingPanelOKButton);
    EXPECT_EQ(panel->filenames(), (std::vector<std::string>{path("sub/inner.plist")}));
}

// A folder with the extension of the panel's document type is a document:
// listed without the folder marker, chosen by a double click or Return in
// the open panel, and a name the save panel may write over.
TEST_F(BrowsingFixture, PackagesOfThePanelsTypeAreDocumentsNotFolders) {
    AppHarness harness;
    // The document is a real folder with content, so only its extension makes it a document.
    std::filesystem::create_directories(folder / "Plan.qvdoc" / "Resources");
    auto panel = ns::OpenPanel::openPanel();
    panel->setAllowsMultipleSelection(true);
    harness.thenUser([&](ns::Window* modal) {
        // The plain files are left out by the type filter, and "sub" remains as a way to move on.
        EXPECT_EQ(listed(*panel), (std::vector<std::string>{"Plan.qvdoc", "sub"}));
        EXPECT_TRUE(panel->browser()->rows().front().marker.empty()) << "a package is no folder to go into";
        EXPECT_FALSE(panel->browser()->rows().back().marker.empty());
        ns::Point plan = pointOfRow(panel->browser(), 0);
        // The single click selects the row; the second, with count 2, completes the double click
        // and ends the run.
        harness.click(modal, plan);
        harness.click(modal, plan, 0, 2);
    });
    EXPECT_EQ(panel->runModalForDirectory(folder.string(), "", {"qvdoc"}), ns::FileHandlingPanelOKButton);
    EXPECT_EQ(panel->filenames(), (std::vector<std::string>{path("Plan.qvdoc")}));
    EXPECT_EQ(panel->directory(), folder.string()) << "the double click did not go inside";

    harness.thenUser([&](ns::Window* modal) {
        harness.postText(modal, "P");
        harness.postKey(modal, ns::CarriageReturnCharacter);
    });
    EXPECT_EQ(panel->runModalForDirectory(folder.string(), "", {"qvdoc"}), ns::FileHandlingPanelOKButton);
    EXPECT_EQ(panel->filenames(), (std::vector<std::string>{path("Plan.qvdoc")}));

    // A panel told to treat packages as folders goes into them.
    panel->setTreatsFilePackagesAsDirectories(true);
    // Setting the directory again lists it anew under the changed setting.
    panel->setDirectory(folder.string());
    EXPECT_FALSE(panel->browser()->rows().front().marker.empty());
    panel->browser()->selectRowWithTitle("Plan.qvdoc");
    // Goes into the selected entry, as a folder is now what it counts as.
    panel->openSelection(nullptr);
    EXPECT_EQ(panel->directory(), path("Plan.qvdoc"));

    // The save panel lists an existing document as a file its name may take.
    auto save = ns::SavePanel::savePanel();
    save->setAllowedFileTypes({"qvdoc"});
    harness.thenUser([&](ns::Window*) {
        EXPECT_TRUE(save->isFilePackage(path("Plan.qvdoc")));
        // The row is selected from code, so the next line reports the change by hand; that is what
        // copies the title into the name field.
        save->browser()->selectRowWithTitle("Plan.qvdoc");
        save->browserSelectionChanged(save->browser());
        EXPECT_EQ(save->nameFieldStringValue(), "Plan.qvdoc");
        // A folder would complete with a slash at its end, ready for a name inside it.
        EXPECT_EQ(save->completedName("Pl"), "Plan.qvdoc") << "no folder slash after a document";
        save->ok(nullptr);
    });
    EXPECT_EQ(save->runModalForDirectory(folder.string(), ""), ns::FileHandlingPanelOKButton);
    EXPECT_EQ(save->filename(), path("Plan.qvdoc"));
}

// The open panel takes the keyboard in its name field: a typed name's start
// chooses the entry it starts, a full path the file or document it names
// (a package is opened, not gone into), a folder's start and Return go into
// the folder, and the arrows browse the list while the keys stay in the field.
TEST_F(BrowsingFixture, OpenPanelTakesNamesAndPathsTypedInItsNameField) {
    AppHarness harness;
    std::filesystem::create_directories(folder / "Plan.qvdoc" / "Resources");
    auto panel = ns::OpenPanel::openPanel();
    const std::vector<std::string> types{"qvdoc", "plist"};
    struct Case {
        std::string typed, chosen;
    };
    // The start of a name matches whatever its case, "pl" for "Plan.qvdoc" and "A" for "a.plist";
    // paths are given in full.
    for (const Case& c : std::vector<Case>{{"pl", path("Plan.qvdoc")},
                                           {"A", path("a.plist")},
                                           {path("Plan.qvdoc"), path("Plan.qvdoc")},
                                           {path("sub/inner.plist"), path("sub/inner.plist")}}) {
        const std::string typed = c.typed;
        // The text is captured by value, so the queued step holds its own copy when the run gets
        // to it.
        harness.thenUser([&harness, typed](ns::Window* modal) {
            harness.postText(modal, typed);
            harness.postKey(modal, ns::CarriageReturnCharacter);
        });
        // Every run names its starting folder, so the relative names do not depend on where the
        // previous run ended.
        ASSERT_EQ(panel->runModalForDirectory(folder.string(), "", types), ns::FileHandlingPanelOKButton) << c.typed;
        EXPECT_EQ(panel->filenames(), (std::vector<std::string>{c.chosen})) << c.typed;
    }

    harness.thenUser([&](ns::Window* modal) {
        harness.postText(modal, "su");
        harness.postKey(modal, ns::CarriageReturnCharacter);
    });
    harness.thenUser([&](ns::Window* modal) {
        EXPECT_EQ(panel->directory(), path("sub"));
        // The typed "su" must be gone after the move, or it would be taken as a name in the new
        // folder.
        EXPECT_EQ(panel->nameFieldStringValue(), "");
        // The first Down reaches "deeper" and the second "inner.plist".
        harness.postKey(modal, ns::DownArrowFunctionKey);
        harness.postKey(modal, ns::DownArrowFunctionKey);
    });
    harness.thenUser([&](ns::Window* modal) {
        EXPECT_EQ(panel->browser()->selectedTitle(), "inner.plist");
        EXPECT_EQ(panel->nameFieldStringValue(), "inner.plist");
        // A text field is edited through a text view, so that is what holds the keyboard while the
        // name field is in use.
        EXPECT_TRUE(ns::dynamicCast<ns::TextView>(panel->firstResponder())) << "the keys left the name field";
        harness.postKey(modal, ns::CarriageReturnCharacter);
    });
    ASSERT_EQ(panel->runModalForDirectory(folder.string(), "", types), ns::FileHandlingPanelOKButton);
    EXPECT_EQ(panel->filenames(), (std::vector<std::string>{path("sub/inner.plist")}));
}

TEST_F(BrowsingFixture, SavePanelDimsOtherTypesCompletesNamesAndGoesToTypedFolders) {
    AppHarness harness;
    auto panel = ns::SavePanel::savePanel();
    panel->setAllowedFileTypes({"plist"});
    panel->setDirectory(folder.string());
    // The save panel keeps files of other types in the list, dimmed, where the open panel leaves
    // them out.
    EXPECT_EQ(listed(*panel), (std::vector<std::string>{"a.plist", "b.plist", "(c.txt)", "locked.plist", "sub"}));
    // The arrows pass over a dimmed entry; choosing a file fills the name.
    panel->makeKeyAndOrderFront(nullptr);
    panel->makeFirstResponder(panel->browser());
    // Row 1 is "b.plist"; Down then passes row 2, the dimmed "c.txt", and stops at row 3.
    panel->browser()->selectRow(1);
    harness.typeKey(panel.get(), ns::DownArrowFunctionKey);
    EXPECT_EQ(panel->browser()->selectedTitle(), "locked.plist");
    EXPECT_EQ(panel->nameFieldStringValue(), "locked.plist");
    panel->orderOut(nullptr);

    struct Case {
        const char* typed;
        const char* completed; // "" when nothing completes
    };
    // A folder completes with a slash, and a path is completed inside its folder. Case is ignored,
    // so "A" finds "a.plist". A name already whole, an empty one and one in a folder that does not
    // exist give nothing.
    for (const Case& c : std::vector<Case>{{"l", "locked.plist"},
                                           {"s", "sub/"},
                                           {"A", "a.plist"},
                                           {"sub/i", "sub/inner.plist"},
                                           {"sub/d", "sub/deeper/"},
                                           {"x", ""},
                                           {"", ""},
                                           {"a.plist", ""},
                                           {"nowhere/a", ""}})
        EXPECT_EQ(panel->completedName(c.typed), c.completed) << c.typed;

    // Tab completes in the name field itself; a typed folder is gone to, not saved as.
    harness.thenUser([&](ns::Window* modal) {
        // Tab turns "s" into "sub/", and Return then moves into that folder without ending the
        // run.
        harness.postText(modal, "s");
        harness.postKey(modal, ns::TabCharacter);
        harness.postKey(modal, ns::CarriageReturnCharacter);
    });
    harness.thenUser([&](ns::Window* modal) {
        EXPECT_EQ(panel->directory(), path("sub"));
        EXPECT_EQ(panel->nameFieldStringValue(), "");
        // The field is empty again, so "in" is looked up in "sub" and Tab makes it "inner.plist".
        harness.postText(modal, "in");
        harness.postKey(modal, ns::TabCharacter);
        harness.postKey(modal, ns::CarriageReturnCharacter);
    });
    EXPECT_EQ(panel->runModalForDirectory(folder.string(), ""), ns::FileHandlingPanelOKButton);
    EXPECT_EQ(panel->filename(), path("sub/inner.plist"));
}

TEST(FilePanels, AccessoryViewSitsBetweenTheListAndTheButtons) {
    auto panel = ns::SavePanel::savePanel();
    // Kept to check both the growth and the exact return to this height.
    float before = panel->contentView()->frame().size.height;
    auto accessory = ns::make<ns::View>(ns::MakeRect(0, 0, 300, 40));
    panel->setAccessoryView(accessory.get());
    EXPECT_EQ(accessory->superview(), panel->contentView());
    // The panel grows by at least the accessory's height of 40, so the list does not have to give
    // up its room.
    EXPECT_GE(panel->contentView()->frame().size.height, before + 40);
    ns::Rect list = panel->browser()->enclosingScrollView()->frame();
    ns::Rect shown = accessory->frame();
    // With y pointing up, the list's lower edge must be at or above the accessory's upper edge.
    EXPECT_GE(list.origin.y, shown.origin.y + shown.size.height) << "the list sits above the accessory";
    EXPECT_GE(shown.origin.y, 40) << "the buttons stay below it";
    panel->setAccessoryView(nullptr);
    EXPECT_EQ(accessory->superview(), nullptr);
    // An exact match matters here: any height left over would add up each time an accessory is set
    // and taken away.
    EXPECT_EQ(panel->contentView()->frame().size.height, before);
}

TEST(Sheets, ASheetWhoseWindowGoesAwayEndsWithoutACrash) {
    AppHarness harness;
    auto delegate = ns::make<SheetDelegate>();
    for (const char* kind : {"save panel", "alert"}) {
        delegate->events.clear();
        // This reference outlives the block below, so the sheet can still be examined once its
        // window has been let go.
        ns::Ref<ns::Window> sheet;
        auto alert = ns::make<ns::Alert>();
        {
            // The window is declared inside the block, so the test gives up its own reference
            // before the event loop runs.
            auto window = harness.showWindow({{100, 100}, {500, 400}});
            if (std::string(kind) == "alert") {
                alert->beginSheetModalForWindow(window.get(), delegate.get(),
                                                ns::SEL("sheetDidEnd:returnCode:contextInfo:"), nullptr);
            } else {
                // The test keeps no reference to this save panel; after the statement it is
                // reached through the window's attached sheet.
                ns::SavePanel::savePanel()->beginSheetForDirectory(
                    "", "name", window.get(), delegate.get(), ns::SEL("sheetDidEnd:returnCode:contextInfo:"), nullptr);
            }
            sheet = ns::Ref<ns::Window>(window->attachedSheet());
            ASSERT_NE(sheet, nullptr) << kind;
            // Hiding the window is what ends the sheet; no button is pressed in this test.
            window->orderOut(nullptr);
        }
        harness.runUntilIdle();
        // The delegate hears of the end exactly once, neither missed nor repeated when the window
        // goes.
        EXPECT_EQ(delegate->events.size(), 1u) << kind;
        if (!delegate->events.empty()) {
            // Only the code is compared, because the word after it depends on whether the first
            // argument was a window, and it is not one for the alert.
            EXPECT_TRUE(delegate->events[0].starts_with("end -1001")) << kind;
        }
        EXPECT_FALSE(sheet->isVisible()) << kind;
        // The sheet must also be detached, not merely hidden, so that it no longer counts as
        // belonging to a window.
        EXPECT_FALSE(sheet->isSheet()) << kind;
    }
}

// ---- Alerts: help and suppression, and modal windows above panels ---------------

class HelpDelegate : public ns::Object {
    NS_OBJECT(HelpDelegate, ns::Object)
    static void describeClass(ns::ClassBuilder<HelpDelegate>& b) { b.method("alertShowHelp:", &HelpDelegate::help); }

public:
    // The pointer is recorded just to be compared with the alert's address; the answer true tells
    // the alert that the help was handled.
    bool help(ns::Object* alert) {
        asked.push_back(alert);
        return true;
    }
    std::vector<ns::Object*> asked;
};
NS_DEFINE_CLASS(HelpDelegate)

TEST(Alert, HelpButtonAsksTheDelegateAndSuppressionBoxIsRead) {
    AppHarness harness;
    auto alert = ns::make<ns::Alert>();
    alert->setMessageText("Fonts are missing");
    auto helper = ns::make<HelpDelegate>();
    alert->setDelegate(helper.get());
    alert->setShowsHelp(true);
    alert->setShowsSuppressionButton(true);
    // Both presses belong to one step because neither ends the run. That the next step is reached
    // at all shows the alert stayed up.
    harness.thenUser([&](ns::Window* modal) {
        // The help button leaves the alert up.
        harness.pressButton(modal, "?");
        harness.pressButton(modal, "Do not show this message again");
    });
    harness.thenUser([&](ns::Window* modal) {
        EXPECT_EQ(helper->asked, (std::vector<ns::Object*>{alert.get()}));
        EXPECT_TRUE(modal->isVisible());
        harness.pressButton(modal, "OK");
    });
    EXPECT_EQ(alert->runModal(), ns::AlertFirstButtonReturn);
    // The box is read after the run has ended, when a program would decide whether to show the
    // message again; 1 means checked.
    EXPECT_EQ(alert->suppressionButton()->state(), 1);

    // Without the options the alert shows neither.
    auto plain = ns::make<ns::Alert>();
    harness.thenUser([&](ns::Window* modal) {
        int buttons = 0;
        // Each cast that succeeds adds 1, so a help button or a suppression box would raise the
        // count above the single OK that an alert without added buttons gets.
        for (const auto& view : modal->contentView()->subviews()) buttons += ns::dynamicCast<ns::Button>(view.get()) != nullptr;
        EXPECT_EQ(buttons, 1);
        harness.pressButton(modal, "OK");
    });
    EXPECT_EQ(plain->runModal(), ns::AlertFirstButtonReturn);
}

TEST(Alert, AModalAlertOrSheetIsAboveEveryPanel) {
    AppHarness harness;
    // The colour panel is shared by the whole process, so the test puts it away again at its end.
    ns::ColorPanel* colors = ns::ColorPanel::sharedColorPanel();
    colors->orderFront(nullptr);
    auto splash = ns::Panel::withContentRect(ns::MakeRect(300, 300, 200, 100), ns::BorderlessWindowMask);
    // One level below modal panels is the closest rival an alert must still cover.
    splash->setLevel(ns::ModalPanelWindowLevel - 1);
    splash->orderFront(nullptr);
    auto alert = ns::make<ns::Alert>();
    harness.thenUser([&](ns::Window* modal) {
        // The ordered windows run from front to back, so the first is the topmost.
        EXPECT_EQ(harness.app()->orderedWindows().front().get(), modal);
        harness.pressButton(modal, "OK");
    });
    alert->runModal();
    // The raised level lasts only for the run; kept longer, it would hold the alert's window above
    // others when used again.
    EXPECT_EQ(alert->window()->level(), ns::NormalWindowLevel) << "the level is given back";

    auto window = harness.showWindow({{100, 100}, {500, 400}});
    // Brought to the front again after the new window, so the sheet has a panel to rise above.
    colors->orderFront(nullptr);
    // With no delegate and an empty selector the sheet ends without telling anyone.
    alert->beginSheetModalForWindow(window.get(), nullptr, {}, nullptr);
    EXPECT_EQ(harness.app()->orderedWindows().front().get(), alert->window());
    harness.typeKey(window->attachedSheet(), ns::CarriageReturnCharacter);
    EXPECT_EQ(window->attachedSheet(), nullptr);
    colors->orderOut(nullptr);
}

} // namespace
