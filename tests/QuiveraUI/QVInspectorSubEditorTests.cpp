// Sub-editors: the shared formatter editors and their factory, switching the
// editor an inspector hosts, and the small widgets of inspector nibs.
#include "InspectorFixture.h"

#include "QuiveraUI/inspection/inspectors/QVActionMenuPopUpButton.h"
#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorContentView.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorWithEditors.h"
#include "QuiveraUI/inspection/inspectors/QVNoneInspector.h"

#include "QVKFoundation/KLTApplicationInfo.h"
#include "appkit/Box.h"
#include "appkit/Image.h"
#include "appkit/MenuItem.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"
#include "foundation/values/NumberFormatter.h"

using namespace ns;

namespace {

// Formatter classes that name an editor, name none, or name one that does not exist.
class EditedFormatter : public Formatter {
    NS_OBJECT(EditedFormatter, Formatter)
    static void describeClass(ClassBuilder<EditedFormatter>& b) {
        // The name is a class method, so it belongs to the formatter's class and not to one
        // instance. The factory test below expects an editor of exactly this class back.
        b.classMethod("formatterEditorClassName", +[]() { return String::with("QVNAFormatterEditor"); });
    }
    // setFormatterTo copies a formatter that the editor does not hold yet, so this class has to be
    // able to produce another EditedFormatter.
    Ref<Object> copy() const override { return make<EditedFormatter>(); }

protected:
    EditedFormatter() = default;
};

class UneditedFormatter : public Formatter {
    NS_OBJECT(UneditedFormatter, Formatter)
    static void describeClass(ClassBuilder<UneditedFormatter>& b) {
        // An empty reference means that the class names no editor. That differs from naming a
        // class that cannot be found, though the factory answers null for both.
        b.classMethod("formatterEditorClassName", +[]() { return Ref<String>(); });
    }

protected:
    UneditedFormatter() = default;
};

class MisnamedFormatter : public Formatter {
    NS_OBJECT(MisnamedFormatter, Formatter)
    static void describeClass(ClassBuilder<MisnamedFormatter>& b) {
        b.classMethod("formatterEditorClassName", +[]() { return String::with("QVNoSuchFormatterEditor"); });
    }

protected:
    MisnamedFormatter() = default;
};

// Sub-editors that record their hooks, and a host that records the edits it is told of.
class RecordingEditor : public QVInspectorSubEditor {
    NS_OBJECT(RecordingEditor, QVInspectorSubEditor)
    static void describeClass(ClassBuilder<RecordingEditor>&) {}

    // The test sets this before handing the editor to a host; editorName returns it, and
    // selectEditorNamed is given the same text.
    std::string name;
    // Hooks append here in the order they arrive, so comparing the whole vector checks order as
    // well as presence. Tests clear it between steps to see just the hooks of the next one.
    std::vector<std::string> calls;
    std::string editorName() const override { return name; }
    void willAttach() override { calls.emplace_back("willAttach"); }
    void didAttach() override { calls.emplace_back("didAttach"); }
    void willDetach() override { calls.emplace_back("willDetach"); }
    void didDetach() override { calls.emplace_back("didDetach"); }
    void inspectorDidAttach() override { calls.emplace_back("inspectorDidAttach"); }
    void inspectorWillDetach() override { calls.emplace_back("inspectorWillDetach"); }
    void revert() override { calls.emplace_back("revert"); }

protected:
    // The editor's view starts out in a window of its own. Attaching moves that view into the
    // host's box and detaching brings it back, so the editor needs both a window and a view inside
    // it.
    RecordingEditor() {
        Ref<Window> window = Window::withContentRect(Rect{{0, 0}, {80, 40}}, TitledWindowMask);
        // A window that releases itself on closing would give up a reference that the Ref here
        // still counts on.
        window->setReleasedWhenClosed(false);
        window->contentView()->addSubview(make<View>(Rect{{0, 0}, {80, 40}}).get());
        setWindow(window.get());
    }
};

class EditorHost : public QVInspectorWithEditors {
    // The delegate operation is registered under its selector in describeClass. An editor asks its
    // delegate whether it has the operation, so a plain C++ method without the registration would
    // not be found.
    NS_OBJECT(EditorHost, QVInspectorWithEditors)
    static void describeClass(ClassBuilder<EditorHost>& b) { NS_METHODS(b, formatterEditorDidEditFormatter); }
    void formatterEditorDidEditFormatter(QVFormatterEditor* editor) { edited.emplace_back(editor->formatter()); }
    // Holding references keeps each reported formatter alive, so a later pointer comparison cannot
    // meet a reused address.
    std::vector<Ref<Formatter>> edited;

protected:
    // Builds in code what a nib would supply: a window with a single top-level view, and inside it
    // the box whose content view receives the current editor's view.
    EditorHost() {
        Ref<Window> window = Window::withContentRect(Rect{{0, 0}, {200, 100}}, TitledWindowMask);
        window->setReleasedWhenClosed(false);
        Ref<View> pane = make<View>(Rect{{0, 0}, {200, 100}});
        Ref<Box> box = make<Box>(Rect{{0, 0}, {200, 100}});
        pane->addSubview(box.get());
        window->contentView()->addSubview(pane.get());
        setWindow(window.get());
        setEditorBox(box.get());
    }
};

} // namespace

NS_DEFINE_CLASS_UNLISTED(EditedFormatter)
NS_DEFINE_CLASS_UNLISTED(UneditedFormatter)
NS_DEFINE_CLASS_UNLISTED(MisnamedFormatter)
NS_DEFINE_CLASS_UNLISTED(RecordingEditor)
NS_DEFINE_CLASS_UNLISTED(EditorHost)

TEST(QVFormatterEditor, TheFactoryHandsOutOneSharedEditorPerEditorClass) {
    AppHarness harness;
    // Turns a missing editor into "nil", so that the table below can state both outcomes as plain
    // strings.
    auto editorFor = [](Formatter* formatter, bool multiple) -> std::string {
        QVFormatterEditor* editor = QVFormatterEditor::formatterEditorForFormatterIsMultiple(formatter, multiple);
        return editor ? editor->className() : "nil";
    };
    Ref<Formatter> number = make<NumberFormatter>(), edited = make<EditedFormatter>();
    Ref<Formatter> unedited = make<UneditedFormatter>(), misnamed = make<MisnamedFormatter>();
    struct Case {
        Formatter* formatter;
        bool multiple;
        std::string expected;
    };
    // The multiple flag wins over the formatter, even a null one. Without it, null gives the
    // "None" editor, while a formatter whose class names no editor, or an unknown one, gives no
    // editor at all. The last two rows reach the same editor class from two different formatter
    // classes.
    const Case cases[] = {
        {number.get(), true, "QVMultipleFormatterEditor"},
        {nullptr, true, "QVMultipleFormatterEditor"},
        {nullptr, false, "QVNoneFormatterEditor"},
        {unedited.get(), false, "nil"},
        {misnamed.get(), false, "nil"},
        {number.get(), false, "QVNAFormatterEditor"},
        {edited.get(), false, "QVNAFormatterEditor"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editorFor(c.formatter, c.multiple), c.expected)
            << (c.formatter ? c.formatter->className() : "nil") << (c.multiple ? " multiple" : "");
    // A second formatter of the same class must lead to the very same editor object, hence the
    // comparison of pointers rather than class names.
    Ref<Formatter> another = make<NumberFormatter>();
    EXPECT_EQ(QVFormatterEditor::formatterEditorForFormatterIsMultiple(number.get(), false),
              QVFormatterEditor::formatterEditorForFormatterIsMultiple(another.get(), false))
        << "one editor for two formatters of a class";
}

TEST(QVFormatterEditor, AnEditedFormatterIsCopiedUnlessItIsTheOneHeldAndTheDelegateIsTold) {
    AppHarness harness;
    // This editor is shared, so the delegate and formatter set here stay on it beyond a single
    // call. The test clears the delegate at its end.
    QVFormatterEditor* editor = QVFormatterEditor::formatterEditorForFormatterIsMultiple(nullptr, false);
    ASSERT_NE(editor, nullptr);
    Ref<EditorHost> host = make<EditorHost>();
    editor->setDelegate(host.get());
    Ref<Formatter> formatter = make<EditedFormatter>();
    // Plain setFormatter keeps the object it is given and does not report an edit, which is why
    // the count further down is two and not three.
    editor->setFormatter(formatter.get());
    EXPECT_EQ(editor->formatter(), formatter.get());

    // Handing back the held object skips the copy but still counts as an edit: it is the first of
    // the host's two entries.
    editor->setFormatterTo(formatter.get());
    EXPECT_EQ(editor->formatter(), formatter.get()) << "the same object is not copied";
    Ref<Formatter> other = make<EditedFormatter>();
    editor->setFormatterTo(other.get());
    EXPECT_NE(editor->formatter(), other.get()) << "another one is copied";
    // One entry for each setFormatterTo call. The second is compared with the editor's formatter,
    // so the delegate was told after the copy had been put in place.
    ASSERT_EQ(host->edited.size(), 2u);
    EXPECT_EQ(host->edited[1].get(), editor->formatter());

    Ref<TestInspector> silent = make<TestInspector>();
    editor->setDelegate(silent.get());
    editor->setFormatterTo(other.get()) /* a delegate without the operation is not asked */;
    EXPECT_EQ(host->edited.size(), 2u);
    // The editor outlives this test's host and inspector, so it must not go on pointing at either
    // as its delegate.
    editor->setDelegate(nullptr);
}

TEST(QVInspectorWithEditors, SwitchingEditorsDetachesTheOldOneFirstAndThePanelsHooksReachTheCurrentOne) {
    AppHarness harness;
    Ref<EditorHost> host = make<EditorHost>();
    Ref<RecordingEditor> first = make<RecordingEditor>(), second = make<RecordingEditor>();
    first->name = "First";
    second->name = "Second";
    host->addEditor(first.get());
    host->addEditor(second.get());
    // The view is fetched before any editor is selected, because attaching moves it out of this
    // window and the list would no longer hold it.
    View* firstView = first->window()->contentView()->subviews().front().get();

    host->selectEditorNamed("First");
    EXPECT_EQ(host->currentEditor(), first.get());
    EXPECT_EQ(first->calls, (std::vector<std::string>{"willAttach", "didAttach"}));
    EXPECT_EQ(first->delegate(), host.get());
    // The view sits in the box's content view, not in the box itself; the last check of this test
    // looks for leftovers in the same place.
    EXPECT_EQ(firstView->superview(), host->editorBox()->contentView());

    first->calls.clear();
    // Setting the current editor again must do nothing. A detach and attach here would show up as
    // four recorded hooks.
    host->setEditor(first.get());
    EXPECT_TRUE(first->calls.empty()) << "already current";
    // An unknown name leaves the current editor in place; it does not clear the box.
    host->selectEditorNamed("Nobody");
    EXPECT_EQ(host->currentEditor(), first.get());

    // These are the hooks the host gets from its panel. It passes them to the current editor under
    // the inspector names, so an editor can tell its host's coming and going from its own.
    host->willDetach();
    host->didAttach();
    EXPECT_EQ(first->calls, (std::vector<std::string>{"inspectorWillDetach", "inspectorDidAttach"}));
    EXPECT_EQ(host->currentEditor(), first.get()) << "the editor stays with its host";

    first->calls.clear();
    // Switching gives the old editor its two detach hooks, clears its delegate and returns its
    // view to its own window, where a later selection can find it again.
    host->selectEditorNamed("Second");
    EXPECT_EQ(first->calls, (std::vector<std::string>{"willDetach", "didDetach"}));
    EXPECT_EQ(second->calls, (std::vector<std::string>{"willAttach", "didAttach"}));
    EXPECT_EQ(first->delegate(), nullptr);
    EXPECT_EQ(firstView->window(), first->window()) << "its view is back in its own window";

    // A null editor detaches the current one and leaves the box empty, with nothing put in its
    // place.
    host->setEditor(nullptr);
    EXPECT_EQ(host->currentEditor(), nullptr);
    EXPECT_TRUE(host->editorBox()->contentView()->subviews().empty());
}

TEST(QVInspectorWidgets, TheGearButtonKeepsOneGearItemAndTheNoneInspectorShowsTheDocumentIcon) {
    AppHarness harness;
    Ref<QVActionMenuPopUpButton> gear = QVActionMenuPopUpButton::withFrame(Rect{{0, 0}, {30, 20}});
    // One item is added before awakeFromNib and one after it, so the clearing that follows meets
    // both kinds.
    gear->addItemWithTitle("Add");
    gear->awakeFromNib();
    gear->addItemWithTitle("Remove");
    // Clearing takes away "Add" and "Remove" but leaves one item with an empty title and the
    // shared action image, so the button still has something to show.
    gear->removeAllItems();
    ASSERT_EQ(gear->numberOfItems(), 1);
    EXPECT_EQ(gear->itemAtIndex(0)->title(), "");
    ASSERT_NE(QVActionMenuPopUpButton::actionImage(), nullptr);
    EXPECT_EQ(gear->itemAtIndex(0)->image(), QVActionMenuPopUpButton::actionImage());

    Ref<QVNoneInspector> none = make<QVNoneInspector>();
    ASSERT_NE(none->inspectorImage(), nullptr);
    EXPECT_EQ(none->inspectorImage()->size(), (Size{48, 48}));
    // Comparing the pointers of two calls shows that the image is kept, not drawn anew for each
    // request.
    EXPECT_EQ(none->inspectorImage(), none->inspectorImage()) << "made once";
    EXPECT_FALSE(none->wantsButtons());
    EXPECT_EQ(none->displayName(), format("%@ Inspector", KLTApplicationDisplayName()));
    EXPECT_EQ(none->inspectorName(), "None Inspector");
    // Even a real document is refused, so this inspector is not offered among those for a
    // document.
    EXPECT_FALSE(none->isValidInspectorForDocument(make<ZNRDocument>().get()));
    ASSERT_NE(none->contentView(), nullptr) << "its nib is built in code";

    // The content view declines the keyboard focus for itself.
    Ref<QVInspectorContentView> content = make<QVInspectorContentView>(Rect{{0, 0}, {10, 10}});
    EXPECT_FALSE(content->acceptsFirstResponder());
}
