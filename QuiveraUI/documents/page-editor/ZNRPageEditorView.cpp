/*
 * Implements the editable page view: it passes keyboard, mouse and menu events to the shared event
 * route, and keeps page selection, rulers, panels and undo names in step. Page selection and first
 * responder status are tied both ways, since becoming first responder selects the page and
 * selecting the page makes its view first responder. Edit commands such as cut and paste go
 * through the same route, while selecting, deleting and scrolling are done here on the view. On
 * screen, drawing adds the route's own drawing and a frame to what the base class draws.
 */
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/page-editor/PageEditorCommands.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView+NSTextInput.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView+ZNRTextAttributeManagement.h"
#include "QuiveraUI/documents/page-editor/QVDragOperationManager.h"

#include "QuiveraUI/QuiveraUIFramework.h"
#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/QVPageEventRoute.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/graphics/ZNRKnobbie.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "QVKFoundation/KLTTrace.h"
#include "appkit/Application.h"
#include "appkit/AttributedString.h"
#include "appkit/Color.h"
#include "appkit/CommandBinding.h"
#include "appkit/Event.h"
#include "appkit/FontManager.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/RulerView.h"
#include "appkit/ScrollView.h"
#include "appkit/Window.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"

#include <cmath>

NS_DEFINE_CLASS(ZNRPageEditorView)

using namespace ns;

namespace {

// The rulers count from the selected page's top-left corner, across and
// down, in page points: the page's own direction, as the Position pane's Y.
// They measure the document view, which is flipped and in page points.
void pageEditorRulersFollowPage(ZNRPageEditorView* view) {
    // Several page views can share one document view and its rulers. Without this test each of
    // them would pull the zero point to its own corner.
    if (!view->isSelectedPageView()) return;
    auto* documentView = dynamicCast<ZNRDocumentView>(view->superview());
    auto* scrollView = dynamicCast<ScrollView>(view->enclosingScrollView());
    if (!documentView || !scrollView) return;
    // A page whose corner lies at (20, 812) in the document view puts the rulers' zero at 20
    // across and 812 down. This runs on every window update, so an offset that is already right is
    // not set again.
    const Point corner = documentView->rectForPageView(view).origin;
    if (RulerView* across = scrollView->horizontalRulerView(); across && across->originOffset() != corner.x)
        across->setOriginOffset(corner.x);
    if (RulerView* down = scrollView->verticalRulerView(); down && down->originOffset() != corner.y)
        down->setOriginOffset(corner.y);
}

// Shared starting values for new views: initializeClass fills them from the user defaults and
// initWithPage copies them. Toggling debugging in one view does not alter them.
bool drawingDebuggingSwitch = false;
bool glyphDebuggingSwitch = false;

} // namespace

// copy:, delete: and _cancelKey: are bound by explicit selector because their functions have other
// names; delete, for one, is a C++ keyword.
void ZNRPageEditorView::describeClass(ClassBuilder<ZNRPageEditorView>& b) {
    b.initialize(&ZNRPageEditorView::initializeClass);
    NS_METHODS(b, drawingDebuggingDefault, glyphDebuggingDefault, endTextEditing, useSelectionTool,
               doShadowUpdate, windowDidUpdate, isSelectedPageView, keyDown, keyUp, flagsChanged, mouseDown,
               rightMouseDown, mouseUp, mouseMoved, mouseEntered, mouseExited, menuForEvent,
               doMenuCommandBySelector, isFirstResponder, insertText, doCommandBySelector, cut, paste,
               pasteAndMatchStyle, pasteInto, editText, copyFont, pasteFont, copyRuler, pasteRuler, selectAll,
               insertTab, insertBacktab, deleteBackward, deleteForward, cancelOperation, complete,
               jumpToSelection, scrollPageUp, scrollPageDown, noop, toggleDrawingDebugging,
               toggleGlyphDebugging, defaultMenuForEvent, addPasteboardItemsToMenu, addFontItemsToMenu,
               addTextItemsToMenu)
        .method("copy:", &ZNRPageEditorView::copyCommand)
        .method("delete:", &ZNRPageEditorView::deleteCommand)
        .method("_cancelKey:", &ZNRPageEditorView::cancelKey);
    // The validators let the two debugging items show a check mark for the view they would act on.
    bindCommands(b)
        .validator(kToggleDrawingDebugging, &ZNRPageEditorView::validateMenuItemToggleDrawingDebugging)
        .validator(kToggleGlyphDebugging, &ZNRPageEditorView::validateMenuItemToggleGlyphDebugging);
    registerCommandMethods(b);
}

void ZNRPageEditorView::initializeClass() {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    // A missing key also reads as false through boolForKey, so the object is looked for first and
    // an absent default leaves the switch at its initial value.
    if (defaults->objectForKey("QuiveraDrawingDebugging"))
        drawingDebuggingSwitch = defaults->boolForKey("QuiveraDrawingDebugging");
    if (defaults->objectForKey("QuiveraGlyphDebugging"))
        glyphDebuggingSwitch = defaults->boolForKey("QuiveraGlyphDebugging");
}

bool ZNRPageEditorView::drawingDebuggingDefault() {
    return drawingDebuggingSwitch;
}
bool ZNRPageEditorView::glyphDebuggingDefault() {
    return glyphDebuggingSwitch;
}

// ---- creation and engine hooks

ZNRPageEditorView* ZNRPageEditorView::initWithPage(ZNRPage* page) {
    // When the base initialiser fails, the view must not be registered for drops, so this returns
    // before anything else is set up.
    if (!ZNRPageView::initWithPage(page)) return nullptr;
    setDrawingDebugging(drawingDebuggingSwitch);
    setGlyphDebugging(glyphDebuggingSwitch);
    // Drop handlers register the view for their pasteboard types.
    QVDragOperationManager::dragOperationManager()->documentAddedPageView(this);
    setPostsFrameChangedNotifications(true);
    setShouldDrawControlPointsForGraphics(true);
    return this;
}

void ZNRPageEditorView::endTextEditing() {
    // Taking first responder status away from a text view that is being edited in place ends that
    // editing.
    if (Window* w = window()) w->makeFirstResponder(this);
}

void ZNRPageEditorView::useSelectionTool() {
    QVPageEventRoute::route().selectSelectionTool();
}

// The rulers belong to the view's own window and are updated for it in any case. The font manager
// and colour panel are shared by the whole application, so only the selected page of the key
// window may set them; otherwise open windows would overwrite each other's values.
void ZNRPageEditorView::windowDidUpdate() {
    updateRulers();
    pageEditorRulersFollowPage(this);
    Window* w = window();
    if (!w || !w->isKeyWindow() || !isSelectedPageView()) return;
    ZNRPageEditorViewUpdateFontManager(this);
    ZNRPageEditorViewUpdateColourManager(this);
}

bool ZNRPageEditorView::isSelectedPageView() const {
    ZNRDocument* doc = document();
    // The test of the page keeps a view without one from matching a document that has no selected
    // page, where both sides would be null.
    return doc && page() && doc->selectedPage() == page();
}

void ZNRPageEditorView::documentWillDeselectPage() {
    // Handles are shown on the selected page alone; the redraw removes those already on screen.
    setShouldDrawControlPointsForGraphics(false);
    setNeedsDisplay(true);
    ZNRPageView::documentWillDeselectPage();
}

void ZNRPageEditorView::documentDidSelectPage() {
    // Read before anything below can scroll, so that the later test tells whether the page was in
    // sight when it was selected.
    Rect visible = visibleRect();
    ZNRPageView::documentDidSelectPage();
    if (Window* w = window()) w->makeFirstResponder(this);
    setShouldDrawControlPointsForGraphics(true);
    setNeedsDisplay(true);
    updateRulers();
    pageEditorRulersFollowPage(this);
    // A page that was out of sight is scrolled to as a whole. One that already showed is moved
    // just for its selection, so clicking a visible page does not make it jump.
    if (IsEmptyRect(visible)) {
        if (auto* documentView = dynamicCast<ZNRDocumentView>(superview()))
            documentView->scrollRectToVisible(documentView->rectForPageView(this));
        else
            scrollRectToVisible(bounds());
    } else {
        scrollSelectionToVisible();
    }
}

void ZNRPageEditorView::pageDidChangeOrientation() {
    // The frame takes the turned page's size first, so that the redraw asked for next covers the
    // new area.
    setFrameSizeFromPage();
    setNeedsDisplay(true);
    ZNRPageView::pageDidChangeOrientation();
}

// Widens a changed rectangle by the room that handles on its edge take up, and clips it to the
// page. Handles keep their size on screen, so the margin is divided by the scale: handles 16 wide
// at scale 2 need 8 / 2 = 4 page points, and handles 9 wide at scale 0.5 use the minimum of 6,
// giving 12. Without a page the result is empty.
Rect ZNRPageEditorView::updateRectForChangedRect(Rect rect) const {
    float knobbieWidth = metaclassCast<ZNRKnobbie>(ZNRKnobbie::classObject())->maxImageSize().width;
    float margin = std::ceil(std::max(6.0f, 0.5f * knobbieWidth) / viewScale());
    Rect grown = InsetRect(rect, -margin, -margin);
    Rect pageRect = page() ? page()->bounds() : Rect{};
    return IntersectionRect(grown, pageRect);
}

void ZNRPageEditorView::pageDidUpdateRect(Rect rect) {
    // Handles reach beyond the graphic that changed; without the wider rectangle, parts of them
    // would stay behind when it moves.
    ZNRPageView::pageDidUpdateRect(updateRectForChangedRect(rect));
}

// ---- events

void ZNRPageEditorView::keyDown(Event* event) {
    QVPageEventRoute::route().keyDownInPageView(event, this);
}
void ZNRPageEditorView::keyUp(Event* event) {
    QVPageEventRoute::route().keyUpInPageView(event, this);
}
void ZNRPageEditorView::flagsChanged(Event* event) {
    QVPageEventRoute::route().flagsChangedInPageView(event, this);
}

void ZNRPageEditorView::mouseDown(Event* event) {
    ZNRDocument* doc = document();
    // The mismatch is logged and the click is still passed on. One is added to the indexes so that
    // they read as page numbers.
    if (doc && !isSelectedPageView())
        Log("%@ received %@ without its page (%d) being selected (selected is %d)", isa()->name(),
            "mouseDown:", int(doc->indexOfPage(page())) + 1, int(doc->indexOfPage(doc->selectedPage())) + 1);
    QVPageEventRoute::route().mouseDownInPageView(event, this);
}

void ZNRPageEditorView::rightMouseDown(Event* event) {
    ZNRDocument* doc = document();
    if (doc && !isSelectedPageView()) {
        // This leads to becomeFirstResponder, which selects the page, so the menu that follows
        // applies to the page under the pointer. The name set next replaces the "click page %d"
        // that may have been set on the way.
        if (Window* w = window()) w->makeFirstResponder(this);
        setActionName(
            format(QVLocalizedString("select page %d", "CoreClasses"), int(doc->selectedPageNumber())));
    }
    QVPageEventRoute::route().rightMouseDownInPageView(event, this);
    ZNRPageView::rightMouseDown(event);
}

void ZNRPageEditorView::mouseUp(Event* event) {
    QVPageEventRoute::route().mouseUpInPageView(event, this);
}
void ZNRPageEditorView::mouseMoved(Event* event) {
    QVPageEventRoute::route().mouseMovedInPageView(event, this);
}

void ZNRPageEditorView::mouseEntered(Event* event) {
    KLTTrace("%@ %@", isa()->name(), "mouseEntered:");
    ZNRPageView::mouseEntered(event);
}

void ZNRPageEditorView::mouseExited(Event* event) {
    KLTTrace("%@ %@", isa()->name(), "mouseExited:");
    ZNRPageView::mouseExited(event);
}

Object* ZNRPageEditorView::menuForEvent(Event* event) {
    // The menu must outlive this call while it is shown: the view keeps it.
    Ref<Object> menu = QVPageEventRoute::route().menuForEventInPageView(event, this);
    // A menu from the route wins. If it returns nothing, or an object that is not a menu, the
    // default menu is built afresh for this event.
    if (auto toolMenu = dynamicCast<Menu>(menu))
        contextMenu_ = toolMenu;
    else
        contextMenu_ = defaultMenuForEvent(event);
    return contextMenu_.get();
}

void ZNRPageEditorView::doMenuCommandBySelector(SEL command) {
    QVPageEventRoute::route().doMenuCommandBySelectorInPageView(command, this);
}

bool ZNRPageEditorView::isFirstResponder() const {
    Window* w = window();
    return w && w->firstResponder() == this;
}

bool ZNRPageEditorView::becomeFirstResponder() {
    bool became = ZNRPageView::becomeFirstResponder();
    if (!became) return false;
    ZNRDocument* doc = document();
    // Skipped for a page that is already selected, because documentDidSelectPage makes the view
    // first responder again and so comes back here.
    if (doc && !isSelectedPageView()) {
        doc->setSelectedPage(page());
        // In a locked document the page is still selected, but no undo name is set.
        if (doc->isUnlocked())
            setActionName(
                format(QVLocalizedString("click page %d", "CoreClasses"), int(doc->selectedPageNumber())));
    }
    if (Window* w = window()) w->setInitialFirstResponder(this);
    return became;
}

void ZNRPageEditorView::insertText(Object* text) {
    if (!text) return;
    // An input method's attributed text carries glyph attributes for the selection.
    if (auto* attributed = dynamicCast<AttributedString>(text))
        return ZNRPageEditorViewInsertAttributedString(this, attributed);
    QVPageEventRoute::route().insertTextInPageView(text, this);
}

void ZNRPageEditorView::doCommandBySelector(SEL command) {
    // The route has the first say, and true means that it dealt with the command. The page is
    // asked along with the view in the next test, so commands known to the page alone also stay
    // with the base class.
    if (QVPageEventRoute::route().doCommandBySelectorInPageView(command, this)) return;
    if (respondsToSelector(command) || (page() && page()->respondsToSelector(command))) {
        ZNRPageView::doCommandBySelector(command);
        return;
    }
    // What neither the view nor its page knows goes on along the responder
    // chain: Home and End reach the document view, which pages.
    if (Responder* next = nextResponder()) next->tryToPerform(command, nullptr);
}

// ---- routed edit commands

void ZNRPageEditorView::cut(Object*) {
    // From here to pasteRuler each command goes out under a selector of its own, cut: as
    // cutAction:, through the event route. The sender is not passed along.
    doMenuCommandBySelector(SEL("cutAction:"));
}
void ZNRPageEditorView::copyCommand(Object*) {
    doMenuCommandBySelector(SEL("copyAction:"));
}
void ZNRPageEditorView::paste(Object*) {
    doMenuCommandBySelector(SEL("pasteAction:"));
}
void ZNRPageEditorView::pasteAndMatchStyle(Object*) {
    doMenuCommandBySelector(SEL("pasteAndMatchStyleAction:"));
}
void ZNRPageEditorView::pasteInto(Object*) {
    doMenuCommandBySelector(SEL("pasteIntoAction:"));
}
void ZNRPageEditorView::editText(Object*) {
    doMenuCommandBySelector(SEL("editTextAction:"));
}
void ZNRPageEditorView::copyFont(Object*) {
    doMenuCommandBySelector(SEL("copyFontAction:"));
}
void ZNRPageEditorView::pasteFont(Object*) {
    doMenuCommandBySelector(SEL("pasteFontAction:"));
}
void ZNRPageEditorView::copyRuler(Object*) {
    doMenuCommandBySelector(SEL("copyRulerAction:"));
}
void ZNRPageEditorView::pasteRuler(Object*) {
    doMenuCommandBySelector(SEL("pasteRulerAction:"));
}

// ---- key bindings

// Whether the level being edited (the key graphic's components, else the
// selected layer) has graphics to select.
bool ZNRPageEditorView::hasGraphicsToSelect() const {
    // A key graphic is enough by itself; its components are not counted.
    if (keyGraphic()) return true;
    ZNRLayer* layer = selectedLayer();
    return layer && layer->numberOfGraphics() > 0;
}

void ZNRPageEditorView::setActionName(const std::string& name) {
    if (UndoManager* undo = undoManager()) undo->setActionName(name);
}

void ZNRPageEditorView::selectAll(Object*) {
    ZNRDocument* doc = document();
    // With no document, a locked one or nothing to select, the command beeps and leaves selection,
    // undo name and tool untouched.
    if (!doc || doc->isLocked() || !hasGraphicsToSelect()) {
        Beep();
        return;
    }
    std::string name = QVLocalizedString("select all", "CoreClasses");
    selectAllGraphics();
    // Set once the selection has changed, so that the name goes with the change just made.
    setActionName(name);
    scrollSelectionToVisible();
    useSelectionTool();
}

void ZNRPageEditorView::insertTab(Object*) {
    ZNRDocument* doc = document();
    if (!doc || doc->isLocked() || !hasGraphicsToSelect()) {
        Beep();
        return;
    }
    std::string name = QVLocalizedString("select next graphic", "CoreClasses");
    // If the selection did not move, there is no step to name and nothing to scroll to, but the
    // selection tool is still chosen.
    if (selectNextGraphic()) {
        setActionName(name);
        scrollSelectionToVisible();
    }
    useSelectionTool();
}

void ZNRPageEditorView::insertBacktab(Object*) {
    ZNRDocument* doc = document();
    if (!doc || doc->isLocked() || !hasGraphicsToSelect()) {
        Beep();
        return;
    }
    std::string name = QVLocalizedString("select previous graphic", "CoreClasses");
    // Same rule as in insertTab: naming and scrolling depend on whether the selection moved.
    if (selectPreviousGraphic()) {
        setActionName(name);
        scrollSelectionToVisible();
    }
    useSelectionTool();
}

void ZNRPageEditorView::deleteBackward(Object*) {
    // Deleting depends on the layer's lock, where the selection commands look at the document's,
    // because it changes what the layer holds.
    ZNRLayer* layer = selectedLayer();
    if (!layer || layer->isLocked()) {
        Beep();
        return;
    }
    std::string name = QVLocalizedString("delete selection", "CoreClasses");
    deleteSelection();
    setActionName(name);
    useSelectionTool();
}

void ZNRPageEditorView::deleteForward(Object* sender) {
    deleteBackward(sender);
}
void ZNRPageEditorView::deleteCommand(Object* sender) {
    deleteBackward(sender);
}
void ZNRPageEditorView::cancelOperation(Object*) {
    // Cancelling goes back to the selection tool and leaves the selected graphics selected.
    useSelectionTool();
}
void ZNRPageEditorView::complete(Object*) {
    // There is no text to complete at page level, so this acts like cancelling.
    useSelectionTool();
}
void ZNRPageEditorView::cancelKey(Object* sender) {
    cancelOperation(sender);
}
void ZNRPageEditorView::jumpToSelection(Object*) {
    scrollSelectionToVisible();
}
void ZNRPageEditorView::scrollPageUp(Object*) {
    scrollPageIsDown(false);
}
void ZNRPageEditorView::scrollPageDown(Object*) {
    scrollPageIsDown(true);
}

void ZNRPageEditorView::scrollPageIsDown(bool down) {
    Rect visible = visibleRect();
    // A twentieth of the visible height stays in sight as an overlap: with 600 points showing, the
    // view moves by 570 and keeps 30.
    float step = 0.95f * visible.size.height;
    // Down is increasing y in the view's own coordinates only when flipped.
    bool downIsIncreasingY = isFlipped();
    // The step is added when paging down in a flipped view or up in an unflipped one, and
    // subtracted in the other two cases.
    visible.origin.y += (down == downIsIncreasingY) ? step : -step;
    // Kept on the page: at its edge the view stays where it is.
    scrollRectToVisible(IntersectionRect(visible, bounds()));
}

void ZNRPageEditorView::toggleDrawingDebugging(Object*) {
    ZNRPageView::toggleDrawingDebugging();
}
void ZNRPageEditorView::toggleGlyphDebugging(Object*) {
    ZNRPageView::toggleGlyphDebugging();
}

bool ZNRPageEditorView::validateMenuItemToggleDrawingDebugging(Object* item) {
    if (auto* menuItem = dynamicCast<MenuItem>(item))
        menuItem->setState(drawingDebugging() ? OnState : OffState);
    // The item stays enabled whatever the state; validation serves here to set the check mark.
    return true;
}

bool ZNRPageEditorView::validateMenuItemToggleGlyphDebugging(Object* item) {
    if (auto* menuItem = dynamicCast<MenuItem>(item))
        menuItem->setState(glyphDebugging() ? OnState : OffState);
    return true;
}

// ---- context menu

namespace {

MenuItem* addItem(Menu* menu, std::string_view title, const char* action) {
    // The title doubles as the key into the ContextMenu strings. A null action gives an empty
    // selector, as used for items that only open a submenu.
    return menu->addItemWithTitle(QVLocalizedString(title, "ContextMenu"), action ? SEL(action) : SEL(), "");
}

// These items go straight to the font manager instead of along the responder chain. The tag tells
// it which change is meant: for addFontTrait: 1 is italic and 2 bold, while for modifyFont: 3 to 6
// are bigger, smaller, heavier and lighter.
MenuItem* addFontManagerItem(Menu* menu, std::string_view title, const char* action, long tag) {
    MenuItem* item = addItem(menu, title, action);
    item->setTarget(FontManager::sharedFontManager());
    item->setTag(tag);
    return item;
}

} // namespace

Ref<Menu> ZNRPageEditorView::defaultMenuForEvent(Event*) {
    Ref<Menu> menu = Menu::menuWithTitle("Page Context Menu");
    addPasteboardItemsToMenu(menu.get());
    bool wasEnabled = menu->menuChangedMessagesEnabled();
    // Change messages are held back while the remaining items are added. The former setting is put
    // back at the end, so a menu that had them off keeps them off.
    if (wasEnabled) menu->setMenuChangedMessagesEnabled(false);
    menu->addItem(MenuItem::separatorItem().get());
    addItem(menu.get(), "Delete", "deleteBackward:");
    menu->addItem(MenuItem::separatorItem().get());
    addFontItemsToMenu(menu.get());
    addTextItemsToMenu(menu.get());
    menu->addItem(MenuItem::separatorItem().get());
    addItem(menu.get(), "Edit Text", "editText:");
    menu->setMenuChangedMessagesEnabled(wasEnabled);
    return menu;
}

void ZNRPageEditorView::addPasteboardItemsToMenu(Menu* menu) {
    addItem(menu, "Cut", "cut:");
    addItem(menu, "Copy", "copy:");
    addItem(menu, "Paste", "paste:");
    addItem(menu, "Paste Into", "pasteInto:");
    addItem(menu, "Paste and Match Style", "pasteAndMatchStyle:");
}

void ZNRPageEditorView::addFontItemsToMenu(Menu* menu) {
    MenuItem* fontItem = addItem(menu, "Font", nullptr);
    Ref<Menu> font = Menu::menuWithTitle(QVLocalizedString("Font", "ContextMenu"));
    addFontManagerItem(font.get(), "Bold", "addFontTrait:", 2);
    addFontManagerItem(font.get(), "Italic", "addFontTrait:", 1);
    // Underlining is a text attribute, not a font trait, so this item has no font manager target
    // and reaches the page view's own underline: command.
    addItem(font.get(), "Underline", "underline:");
    font->addItem(MenuItem::separatorItem().get());
    addFontManagerItem(font.get(), "Bigger", "modifyFont:", 3);
    addFontManagerItem(font.get(), "Smaller", "modifyFont:", 4);
    font->addItem(MenuItem::separatorItem().get());
    addFontManagerItem(font.get(), "Heavier", "modifyFont:", 5);
    addFontManagerItem(font.get(), "Lighter", "modifyFont:", 6);
    menu->setSubmenuForItem(font.get(), fontItem);
}

// The selectors used here are commands that the view class gets from the textCommands table, so
// renaming one there means renaming it here as well.
void ZNRPageEditorView::addTextItemsToMenu(Menu* menu) {
    MenuItem* textItem = addItem(menu, "Text", nullptr);
    Ref<Menu> text = Menu::menuWithTitle(QVLocalizedString("Text", "ContextMenu"));
    addItem(text.get(), "Align Left", "alignLeft:");
    addItem(text.get(), "Center", "alignCenter:");
    addItem(text.get(), "Justify", "alignJustified:");
    addItem(text.get(), "Align Right", "alignRight:");
    text->addItem(MenuItem::separatorItem().get());
    addItem(text.get(), "Position Top", "setTextPositionTop:");
    addItem(text.get(), "Position Center", "setTextPositionCenter:");
    addItem(text.get(), "Position Bottom", "setTextPositionBottom:");
    text->addItem(MenuItem::separatorItem().get());
    // The item is the sender of the command, and its state decides whether shaping is turned on or
    // off.
    addItem(text.get(), "Shape Text", "setShouldShapeText:");
    menu->setSubmenuForItem(text.get(), textItem);
}

// ---- drawing

namespace {

// Both ends are included, so a dirty rectangle that merely touches an edge counts as crossing it.
bool crossesClosed(float lo, float hi, float edge) {
    return lo <= edge && edge <= hi;
}

} // namespace

// Tells whether a redraw touches the page's frame, so that redraws inside the page can skip it.
// The frame is one screen point wide, which is 0.5 page points at scale 2. On a 600 by 800 page at
// scale 1 the inset rectangle runs from 1 to 599 and 1 to 799: a dirty square from 100 to 200
// meets no edge of it, while one from 0 to 50 crosses the edges at 1.
bool ZNRPageEditorView::shouldDrawPageFrameInRect(Rect dirty) const {
    float width = 1.0f / viewScale();
    Rect b = bounds();
    Rect inset = InsetRect(b, width, width);
    float dMinX = MinX(dirty), dMaxX = MaxX(dirty), dMinY = MinY(dirty), dMaxY = MaxY(dirty);
    float iMinX = MinX(inset), iMaxX = MaxX(inset), iMinY = MinY(inset), iMaxY = MaxY(inset);
    // An edge of the dirty rectangle lies on or across an edge of the inset
    // rectangle: a vertical edge of one within the other's horizontal span and so on.
    bool verticalSpansMeet = dMinY <= iMaxY && iMinY <= dMaxY;
    // An edge counts only where the other rectangle reaches it: a dirty area beside the page may
    // share a vertical position with the top edge without touching it.
    bool horizontalSpansMeet = dMinX <= iMaxX && iMinX <= dMaxX;
    bool crosses =
        (verticalSpansMeet && (crossesClosed(dMinX, dMaxX, iMinX) || crossesClosed(dMinX, dMaxX, iMaxX))) ||
        (horizontalSpansMeet && (crossesClosed(dMinY, dMaxY, iMinY) || crossesClosed(dMinY, dMaxY, iMaxY)));
    if (crosses) return true;
    if (ContainsRect(dirty, inset)) return true;
    return EqualRects(IntersectionRect(dirty, b), b);
}

void ZNRPageEditorView::drawRect(Rect dirty) {
    GraphicsContext* context = GraphicsContext::currentContext();
    ZNRPageView::drawRect(dirty);
    // Printing and other drawing away from the screen ends with the page's content; the frame, the
    // route's drawing and the shadow belong to the screen.
    if (!context || !context->isDrawingToScreen()) return;
    float width = 1.0f / viewScale();
    bool selected = isSelectedPageView();
    // Comes after the page's content, so that it lies on top, and for the selected page alone.
    if (selected) QVPageEventRoute::route().didDrawRectInPageView(dirty, this);
    if (shouldDrawPageFrameInRect(dirty)) {
        (selected ? Color::blackColor() : Color::lightGrayColor())->set();
        // The width was divided by the scale, so the frame looks equally thin at every zoom.
        FrameRectWithWidth(bounds(), width);
    }
    // Left until last because the window's shadow follows what has been drawn.
    doShadowUpdate();
}

void ZNRPageEditorView::doShadowUpdate() {
    // A see-through page changes the window's shape, so its shadow must follow.
    ZNRPage* p = page();
    Color* background = p ? p->backgroundColor() : nullptr;
    Window* window = this->window();
    // An opaque background, no background colour, or a window without a shadow needs no update,
    // which spares the work in ordinary redraws.
    if (background && background->alphaComponent() != 1.0 && window && window->hasShadow())
        window->performSelector("invalidateShadow");
}
