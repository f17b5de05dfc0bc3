/*
 * Sets up and tears down the scene the page editor tests share, and supplies the tool that listens
 * in on it. The constructor sets the document view's page view class before it creates the view,
 * and the destructor sets the plain class again, because that setting belongs to the class and
 * outlives a test. Mouse, key and copy messages that reach the recording tool are appended to its
 * list of calls, which tests read back. The other helpers reach a page by index or bracket a
 * command in an undo group.
 */
#include "PageEditorFixture.h"

#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"

#include "appkit/Color.h"
#include "foundation/runtime/Exception.h"

using namespace ns;

NS_DEFINE_CLASS(RecordingTool)

namespace {

// Each operation of the tool interface records its name and the view.
template <const char* Name> void record2(RecordingTool* tool, Object*, Object* view) {
    tool->calls.emplace_back(Name);
    tool->lastView = view;
}

// Named arrays rather than literals, because a template argument of pointer type may not point to
// a string literal.
constexpr char mouseDownName[] = "mouseDown:inPageView:";
constexpr char rightMouseDownName[] = "rightMouseDown:inPageView:";
constexpr char mouseUpName[] = "mouseUp:inPageView:";
constexpr char mouseMovedName[] = "mouseMoved:inPageView:";
constexpr char flagsChangedName[] = "flagsChanged:inPageView:";
constexpr char insertTextName[] = "insertText:inPageView:";
constexpr char copyActionName[] = "copyAction:";
constexpr char mouseDownInDocumentViewName[] = "mouseDown:inDocumentView:";

void mouseDown(RecordingTool* tool, Object* event, Object* view) {
    // Raises before recording, so a failed press leaves both the list of calls and the last view
    // as they were.
    if (tool->throwsOnMouseDown) raise(NSInvalidArgumentException, "the tool failed");
    record2<mouseDownName>(tool, event, view);
}

// It has a cell of its own in the palette, so it can be selected there.
bool recordingToolIsToolBoxTool(RecordingTool*) {
    return true;
}

void copyAction(RecordingTool* tool, Object* view) {
    tool->calls.emplace_back(copyActionName);
    tool->lastView = view;
}

} // namespace

void RecordingTool::describeClass(ClassBuilder<RecordingTool>& b) {
    b.method(mouseDownName, &mouseDown)
        .method(rightMouseDownName, &record2<rightMouseDownName>)
        .method(mouseUpName, &record2<mouseUpName>)
        .method(mouseMovedName, &record2<mouseMovedName>)
        .method(flagsChangedName, &record2<flagsChangedName>)
        .method(insertTextName, &record2<insertTextName>)
        .method(copyActionName, &copyAction)
        .method(mouseDownInDocumentViewName, &record2<mouseDownInDocumentViewName>)
        .method("isToolBoxTool", &recordingToolIsToolBoxTool);
}

PageEditorFixture::PageEditorFixture() {
    ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
    document->addPage();
    document->setSelectedPage(document->pageAtIndex(0));
    window = harness.showWindow({{0, 0}, {400, 900}});
    documentView = ZNRDocumentView::documentViewWithDocument(document.get(), true);
    // At half scale 100 units of a page view cover 50 in the window, so positions for window
    // events have to be converted.
    documentView->setViewScale(0.5f);
    window->contentView()->addSubview(documentView.get());
    // Registered under the name the next call looks for, so the recorder becomes the selected
    // tool.
    QVToolBox::toolBox()->registerTool("Selection", tool.get());
    QVToolBox::toolBox()->selectSelectionTool();
    harness.runUntilIdle();
}

PageEditorFixture::~PageEditorFixture() {
    ZNRDocumentView::setPageViewClass(ZNRPageView::classObject());
}

ZNRPageEditorView* PageEditorFixture::view(std::size_t index) const {
    return dynamicCast<ZNRPageEditorView>(documentView->pageViews().at(index).get());
}

Ref<ZNRGraphic> PageEditorFixture::add(std::size_t index, Rect bounds) {
    Ref<ZNRGraphic> graphic = make<ZNRRectangle>();
    graphic->setBounds(bounds);
    graphic->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(Color::blackColor().get())});
    page(index)->addGraphic(graphic.get());
    return graphic;
}

Point PageEditorFixture::windowPoint(std::size_t index, Point point) const {
    // A null target view means window coordinates.
    return view(index)->convertPointToView(point, nullptr);
}

void PageEditorFixture::openStep() {
    // With grouping by event off, the group opened next is the outermost one, and closing it
    // completes the step.
    undo()->setGroupsByEvent(false);
    undo()->beginUndoGrouping();
    undo()->registerUndoWithTarget(document.get(), [] {});
}

std::string PageEditorFixture::closeStep() {
    undo()->endUndoGrouping();
    return undo()->undoActionName();
}
