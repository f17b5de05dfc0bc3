// The appearance pane over engine graphics: the styles table shown
// last-first, the action pull-down's rules, the selection after each edit,
// rows dragged out (held with a placeholder) and dropped onto, colours on
// rows, the style wells and style cells by what they draw.
#include "PluginPanes.h"

#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "QuiveraEngine/graphics/ZNRLine.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLinearBlendStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicNoStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraUI/styles/appearances/QVAppearanceSwatch.h"
#include "QuiveraUI/styles/appearances/QVAppearanceSwatchCell.h"
#include "QuiveraUI/styles/controls/KLTFloatingHighlightWindow.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditor.h"

#include "appkit/Button.h"
#include "appkit/ClipView.h"
#include "appkit/ColorWell.h"
#include "appkit/Color+Pasteboard.h"
#include "appkit/Color.h"
#include "appkit/WindowShape.h"
#include "appkit/DragOperation.h"
#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/Matrix.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/PopUpButton.h"
#include "appkit/ScrollView.h"
#include "appkit/SelectorCall.h"
#include "appkit/TableColumn.h"
#include "appkit/Window.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include <algorithm>

using namespace ns;

namespace {

Ref<ZNRGraphicStyle> appearanceFill(double red) {
    return ZNRGraphicFillStyle::fillStyleWithColor(Color::colorWithCalibratedRed(red, 0.2, 0.2, 1).get());
}
Ref<ZNRGraphicStyle> appearanceStroke(float width) {
    return ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(Color::blackColor().get(), width, nullptr);
}

struct AppearancePane : PluginPanes {
    Ref<ZNRRectangle> shape;
    // The first, second and third style of the shape.
    Ref<ZNRGraphicStyle> first = appearanceFill(0.9), second = appearanceStroke(2), third = appearanceStroke(3);
    QVInspector* pane = nullptr;

    AppearancePane() {
        shape = place<ZNRRectangle>(Rect{{20, 20}, {120, 80}});
        shape->setStyles({first, second, third});
        document->undoManager()->removeAllActions();
        pane = attach("Appearance Inspector");
        // Drags find only windows on screen.
        if (pane) table()->window()->orderFront(nullptr);
    }
    // Gives the shape `styles` and shows them, as the document's change would.
    void restyle(const std::vector<Ref<ZNRGraphicStyle>>& styles) {
        step([&] { shape->setStyles(styles); });
    }
    KLTDragInsertionTableView* table() const { return outlet<KLTDragInsertionTableView>(pane, "stylesTableView"); }
    int selectedIndex() const { return fromObject<int>(pane->performSelector("selectedStyleIndex").get()); }
    std::optional<std::string> send(const std::string& action, Object* sender = nullptr) {
        return step([&] { pane->performSelector(SEL(action), sender); });
    }
    Ref<Object> ask(const char* selector, std::initializer_list<Object*> arguments) const {
        Ref<Object> answer;
        EXPECT_TRUE(sendWithArguments(pane, selector, arguments, &answer)) << selector;
        return answer;
    }
    TableColumn* column(const char* identifier) const {
        return table()->tableColumnWithIdentifier(String::with(identifier).get());
    }
    Ref<Object> cellValue(const char* identifier, int row) const {
        return ask("tableView:objectValueForTableColumn:row:", {table(), column(identifier), toObject(row).get()});
    }
    // A menu item for `action`, as the pull-down and the wells carry them.
    static Ref<MenuItem> item(const char* action, ZNRGraphicStyle* style = nullptr) {
        Ref<MenuItem> item = MenuItem::itemWithTitle("", SEL(action));
        item->setRepresentedObject(style);
        return item;
    }
    bool enabledFor(const char* action) { return KLTValidateMenuItemBySelector(pane, item(action).get()); }
    // A point of the table (flipped: row 0 at the top) in its window.
    Point tableAt(float x, float y) const { return table()->convertPointToView({x, y}, nullptr); }
    Point rowMiddle(int row) const {
        Rect rect = table()->rectOfRow(row);
        return tableAt(rect.origin.x + 60, rect.origin.y + rect.size.height / 2);
    }
    // Drags `pasteboard`'s contents from `source` to `to` (the table's window)
    // and drops. The pointer moves twice there, as a hand does: the second
    // move finds whatever the first one put up over the row.
    DragOperation dropOnTable(Point to, Object* source = nullptr) {
        Window* window = table()->window();
        DragOperation done = DragOperationNone;
        harness.duringDrags([&](DragSession* session) {
            session->moveTo(window, {to.x + 1, to.y});
            session->moveTo(window, to);
            done = session->drop();
        });
        Ref<Image> image = make<Image>(Size{8, 8});
        Ref<Event> event = Event::mouseEvent(EventType::LeftMouseDown, {1, 1}, 0, window);
        step([&] {
            DragSession::run(image.get(), window, {1, 1}, event.get(), Pasteboard::pasteboardWithName(NSDragPboard),
                             source ? source : table(), false);
        });
        harness.duringDrags(nullptr);
        return done;
    }
    Pasteboard* dragPasteboard() { return Pasteboard::pasteboardWithName(NSDragPboard); }
};

TEST_F(AppearancePane, ThreeStylesShowTopFirstAndADropAtTheTopInsertsLast) {
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(cellValue("sample", 0).get(), third.get());
    EXPECT_EQ(cellValue("sample", 1).get(), second.get());
    EXPECT_EQ(cellValue("sample", 2).get(), first.get());
    EXPECT_EQ(cellValue("type", 2)->description(), first->typeDescription());
    EXPECT_EQ(cellValue("info", 0)->description(), measure(3));
    EXPECT_EQ(cellValue("info", 2)->description(), "");
    // Revert selects the top row: the last style.
    EXPECT_EQ(selectedIndex(), 2);
    EXPECT_EQ(table()->selectedRow(), 0);
    EXPECT_EQ(fromObject<int>(ask("styleInsertionIndexForRow:", {toObject(0).get()}).get()), 3);

    Ref<ZNRGraphicStyle> dropped = appearanceStroke(7);
    dragPasteboard()->declareTypes({QuiveraEngineStylePasteboardType}, nullptr);
    ZNRWriteStyleToPasteboard(dropped.get(), dragPasteboard());
    EXPECT_EQ(dropOnTable(tableAt(60, 1)), DragOperationCopy);
    ASSERT_EQ(shape->numberOfStyles(), 4u);
    EXPECT_TRUE(shape->styleAtIndex(3)->isEqual(dropped.get()));
    EXPECT_EQ(selectedIndex(), 3);
    EXPECT_EQ(document->undoManager()->undoActionName(), "drop style");
}

TEST_F(AppearancePane, WithoutStylesNothingIsSelectedAndOnlyAddingIsOffered) {
    send("removeAllStyles:");
    ASSERT_EQ(shape->numberOfStyles(), 0u);
    manager->updateInspectorPanelFromDocument(document.get());
    EXPECT_EQ(selectedIndex(), -2);
    EXPECT_EQ(table()->selectedRow(), -1);
    auto* editor = outlet<QVStyleEditor>(pane, "styleEditor");
    EXPECT_EQ(editor->descriptionForNoStyle(), "No Styles");
    EXPECT_TRUE(enabledFor("addNewStyleAction:"));
    for (const char* action : {"insertNewStyleAction:", "duplicateStyle:", "removeStyle:", "removeAllStyles:"})
        EXPECT_FALSE(enabledFor(action)) << action;
    // Nothing to act on: a beep and no change.
    EXPECT_EQ(send("duplicateStyle:"), std::nullopt);
    EXPECT_EQ(send("removeStyle:"), std::nullopt);
    EXPECT_EQ(beeps(), 2);
    // Inserting into an empty list adds.
    EXPECT_EQ(send("insertNewStyleAction:", item("insertNewStyleAction:", second.get()).get()), "add Stroke style");
    EXPECT_EQ(shape->numberOfStyles(), 1u);

    step([&] { shape->layer()->setLocked(true); });
    EXPECT_FALSE(enabledFor("addNewStyleAction:"));
    EXPECT_FALSE(enabledFor("removeAllStyles:"));
}

TEST_F(AppearancePane, EditsNameTheirStepsAndLeaveTheRightStyleSelected) {
    const struct {
        const char* name;
        std::vector<Ref<ZNRGraphicStyle>> styles;
        int selected;
        const char* action;
        const char* undoName;
        std::size_t count;
        int selectedAfter;
    } cases[] = {
        {"remove the only style", {second}, 0, "removeStyle:", "remove Stroke style", 0, -2},
        {"remove the top of three", {first, second, third}, 2, "removeStyle:", "remove Stroke style", 2, 1},
        {"remove the bottom of three", {first, second, third}, 0, "removeStyle:", "remove Fill style", 2, 0},
        {"duplicate the top", {first, second, third}, 2, "duplicateStyle:", "duplicate Stroke style", 4, 2},
        {"duplicate the bottom", {first, second, third}, 0, "duplicateStyle:", "duplicate Fill style", 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restyle(c.styles);
        table()->selectRow(int(c.styles.size()) - 1 - c.selected, false);
        ASSERT_EQ(selectedIndex(), c.selected);
        EXPECT_EQ(send(c.action), c.undoName);
        EXPECT_EQ(shape->numberOfStyles(), c.count);
        EXPECT_EQ(selectedIndex(), c.selectedAfter);
    }
    // The copy of the top is appended; the copy of index 0 goes to index 1.
    restyle({first, second, third});
    table()->selectRow(0, false);
    send("duplicateStyle:");
    EXPECT_TRUE(shape->styleAtIndex(3)->isEqual(third.get()));
    EXPECT_NE(shape->styleAtIndex(3), third.get());
    restyle({first, second, third});
    table()->selectRow(2, false);
    send("duplicateStyle:");
    EXPECT_TRUE(shape->styleAtIndex(1)->isEqual(first.get()));
    EXPECT_EQ(shape->styleAtIndex(2), second.get());

    // Adding puts the new style on top and selects it; inserting goes below the selection.
    restyle({first, second, third});
    Ref<ZNRGraphicStyle> blend = ZNRGraphicLinearBlendStyle::linearBlendStyle();
    EXPECT_EQ(send("addNewStyleAction:", item("addNewStyleAction:", blend.get()).get()),
              "add " + blend->typeDescription() + " style");
    EXPECT_EQ(shape->styleAtIndex(3), blend.get());
    EXPECT_EQ(selectedIndex(), 3);
    table()->selectRow(2, false); // index 1
    EXPECT_EQ(send("insertNewStyleAction:", item("insertNewStyleAction:", first.get()).get()), "insert Fill style");
    EXPECT_EQ(shape->styleAtIndex(1), first.get());
    EXPECT_EQ(shape->styleAtIndex(2), second.get());
}

TEST_F(AppearancePane, ATypedStrokeWidthIsKeptAtLeastTheThinnestAUserMaySet) {
    TableColumn* info = column("info");
    auto editable = [&](TableColumn* c, int row) {
        return fromObject<bool>(ask("tableView:shouldEditTableColumn:row:", {table(), c, toObject(row).get()}).get());
    };
    EXPECT_TRUE(editable(info, 0));
    EXPECT_FALSE(editable(info, 2));
    EXPECT_FALSE(editable(column("type"), 0));
    for (const auto& [typedText, width] : {std::pair{points(0.01f), ZNRGraphicLineStyle::minimumUserStrokeWidth()},
                                           std::pair{points(5), 5.0f}}) {
        // A copy the lambda can capture: a structured binding cannot be captured portably.
        const std::string typed = typedText;
        SCOPED_TRACE(typed);
        EXPECT_EQ(step([&] {
                      ask("tableView:setObjectValue:forTableColumn:row:",
                          {table(), String::with(typed).get(), info, toObject(0).get()});
                  }),
                  "edit style");
        EXPECT_FLOAT_EQ(static_cast<ZNRGraphicLineStyle*>(shape->styleAtIndex(2))->width(), width);
    }
}

TEST_F(AppearancePane, ARowDraggedOutIsHeldAsAPlaceholderAndRemovedOnlyWhenDroppedOutside) {
    Window* window = table()->window();
    auto dragRow = [&](int row, const std::function<void(DragSession*)>& script) {
        harness.duringDrags(script);
        Ref<Event> event = Event::mouseEvent(EventType::LeftMouseDown, rowMiddle(row), 0, window);
        auto name = step([&] { table()->reorderRow(event.get(), row); });
        harness.duringDrags(nullptr);
        return name;
    };
    // Out and back: the style returns and no step is recorded.
    ZNRGraphicStyle* heldDuringDrag = nullptr;
    Ref<ZNRGraphicStyle> placeDuringDrag;
    EXPECT_EQ(dragRow(0,
                      [&](DragSession* session) {
                          session->moveTo(window, rowMiddle(0));
                          session->moveToScreenPoint({5000, 5000});
                          heldDuringDrag =
                              dynamicCast<ZNRGraphicStyle>(pane->performSelector("removingStyle").get());
                          placeDuringDrag = Ref<ZNRGraphicStyle>(shape->styleAtIndex(2));
                          session->moveTo(window, rowMiddle(0));
                          session->drop();
                      }),
              std::nullopt);
    EXPECT_EQ(heldDuringDrag, third.get());
    EXPECT_TRUE(dynamicCast<ZNRGraphicNoStyle>(placeDuringDrag.get()));
    EXPECT_EQ(shape->styles(), (std::vector<Ref<ZNRGraphicStyle>>{first, second, third}));

    // Out and dropped: removed as one step that Undo reverses with the style itself.
    EXPECT_EQ(dragRow(1,
                      [&](DragSession* session) {
                          session->moveTo(window, rowMiddle(1));
                          session->moveToScreenPoint({5000, 5000});
                          session->drop();
                      }),
              "remove style");
    EXPECT_EQ(shape->styles(), (std::vector<Ref<ZNRGraphicStyle>>{first, third}));
    document->undoManager()->undo();
    EXPECT_EQ(shape->styles(), (std::vector<Ref<ZNRGraphicStyle>>{first, second, third}));
}

TEST_F(AppearancePane, ASecondRemovalOrLettingGoWhileAStyleIsHeldNeverLosesIt) {
    ask("tableView:will:removeRow:", {table(), toObject(true).get(), toObject(1).get()});
    ASSERT_TRUE(dynamicCast<ZNRGraphicNoStyle>(shape->styleAtIndex(1)));
    try {
        Ref<Object> ignored;
        sendWithArguments(pane, "tableView:will:removeRow:", {table(), toObject(true).get(), toObject(0).get()},
                          &ignored);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), NSInternalInconsistencyException);
        EXPECT_EQ(e.reason(), "Still have an old style ready for removal");
    }
    EXPECT_EQ(shape->styleAtIndex(2), third.get());

    // The pane is detached (nothing selected) before the drag ends: the style goes back.
    page()->deselectAllGraphics();
    manager->updateInspectorPanelFromDocument(document.get());
    EXPECT_EQ(shape->styles(), (std::vector<Ref<ZNRGraphicStyle>>{first, second, third}));
    EXPECT_FALSE(document->undoManager()->canUndo());
}

TEST_F(AppearancePane, AColourRecoloursTheRowItIsDroppedOnAndNothingElse) {
    Ref<Color> green = Color::colorWithCalibratedRed(0, 0.8, 0, 1);
    auto offerColour = [&] {
        dragPasteboard()->declareTypes({NSColorPboardType}, nullptr);
        ColorWriteToPasteboard(green.get(), dragPasteboard());
    };
    offerColour();
    EXPECT_EQ(dropOnTable(tableAt(60, table()->rectOfRow(2).origin.y + 40)), DragOperationNone);
    EXPECT_EQ(shape->styles(), (std::vector<Ref<ZNRGraphicStyle>>{first, second, third}));

    offerColour();
    EXPECT_EQ(dropOnTable(rowMiddle(1)), DragOperationCopy);
    EXPECT_EQ(document->undoManager()->undoActionName(), "set style color");
    auto* stroke = dynamicCast<ZNRGraphicLineStyle>(shape->styleAtIndex(1));
    ASSERT_NE(stroke, nullptr);
    EXPECT_TRUE(stroke->ink()->isEqual(green.get()));
    EXPECT_FLOAT_EQ(stroke->width(), 2);

    // Data that does not decode is refused.
    dragPasteboard()->declareTypes({QuiveraEngineStylePasteboardType}, nullptr);
    dragPasteboard()->setString("not a style", QuiveraEngineStylePasteboardType);
    EXPECT_EQ(dropOnTable(tableAt(60, 1)), DragOperationNone);
    EXPECT_EQ(shape->numberOfStyles(), 3u);
}

TEST_F(AppearancePane, AnAppearanceIsTakenFromElsewhereButNotFromTheOwnSwatch) {
    std::vector<Ref<ZNRGraphicStyle>> styles{appearanceFill(0.1)};
    Ref<ZNRSimpleShadow> shadow = ZNRSimpleShadow::shadow();
    auto offerAppearance = [&] {
        dragPasteboard()->declareTypes({QuiveraEngineAppearancePasteboardType}, nullptr);
        ZNRWriteAppearanceToPasteboard(ZNRMakeAppearance(styles, shadow.get()).get(), dragPasteboard());
    };
    auto* swatch = outlet<QVAppearanceSwatch>(pane, "appearanceSwatch");
    offerAppearance();
    QVAppearanceSwatch::setDragSourceCell(swatch->swatchCell());
    EXPECT_EQ(dropOnTable(rowMiddle(0), swatch), DragOperationNone);
    QVAppearanceSwatch::setDragSourceCell(nullptr);
    EXPECT_EQ(shape->numberOfStyles(), 3u);

    offerAppearance();
    EXPECT_EQ(dropOnTable(rowMiddle(0)), DragOperationCopy);
    EXPECT_EQ(document->undoManager()->undoActionName(), "set appearance");
    EXPECT_EQ(shape->numberOfStyles(), 1u);
    EXPECT_NE(shape->shadow(), nullptr);

    // Dropped on the pane's swatch, an appearance becomes the graphic's too.
    swatch->setAppearance(ZNRMakeAppearance({first, second}, nullptr).get());
    EXPECT_EQ(step([&] {
                  ask("cellDidConcludeDragOperation:controlView:", {swatch->swatchCell(), swatch});
              }),
              "set appearance");
    EXPECT_EQ(shape->styles(), (std::vector<Ref<ZNRGraphicStyle>>{first, second}));
    EXPECT_EQ(shape->shadow(), nullptr);

    // Its context menu sends its one item up the responder chain.
    Ref<Event> right = Event::mouseEvent(EventType::RightMouseDown, {5, 5}, 0, swatch->window());
    auto* menu = dynamicCast<Menu>(swatch->menuForEvent(right.get()));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->numberOfItems(), 1);
    EXPECT_EQ(menu->itemAtIndex(0)->title(), "Open Appearances...");
    EXPECT_EQ(menu->itemAtIndex(0)->action(), SEL("showAppearancePanel:"));
    EXPECT_EQ(menu->itemAtIndex(0)->target(), nullptr);
}

TEST_F(AppearancePane, TheShadowSwitchAndColourWell) {
    auto* shadowSwitch = outlet<Button>(pane, "shadowSwitch");
    EXPECT_TRUE(shadowSwitch->isEnabled());
    EXPECT_EQ(shadowSwitch->state(), 0);
    EXPECT_FALSE(enabled(pane, "shadowColorWell"));
    EXPECT_EQ(click(pane, "shadowSwitch"), "set shadow");
    ASSERT_NE(shape->shadow(), nullptr);
    EXPECT_TRUE(enabled(pane, "shadowColorWell"));
    auto* well = outlet<ColorWell>(pane, "shadowColorWell");
    well->setColor(Color::redColor().get());
    EXPECT_EQ(step([&] { pane->performSelector("setShadowColor:", well); }), "set shadow color");
    EXPECT_TRUE(shape->shadow()->ink()->isEqual(Color::redColor().get()));
    EXPECT_EQ(click(pane, "shadowSwitch"), "remove shadow");
    EXPECT_EQ(shape->shadow(), nullptr);
}

TEST_F(AppearancePane, OptionDraggingARowOffersACopyAndAPlainDragReorders) {
    Window* window = table()->window();
    Ref<ZNRGraphicStyle> offered;
    unsigned maskDuringDrag = 0;
    harness.duringDrags([&](DragSession* session) {
        session->moveToScreenPoint({5000, 5000});
        offered = ZNRStyleFromPasteboard(dragPasteboard());
        maskDuringDrag = fromObject<unsigned>(
            table()->performSelector("draggingSourceOperationMaskForLocal:", toObject(true).get()).get());
        session->cancel();
    });
    Ref<Event> option = Event::mouseEvent(EventType::LeftMouseDown, rowMiddle(1), AlternateKeyMask, window);
    EXPECT_EQ(step([&] { table()->reorderRow(option.get(), 1); }), std::nullopt);
    ASSERT_NE(offered, nullptr);
    EXPECT_TRUE(offered->isEqual(second.get()));
    EXPECT_EQ(maskDuringDrag, unsigned(DragOperationCopy));
    EXPECT_EQ(shape->styles(), (std::vector<Ref<ZNRGraphicStyle>>{first, second, third}));

    harness.duringDrags([&](DragSession* session) {
        session->moveTo(window, rowMiddle(0));
        session->moveTo(window, tableAt(60, table()->rectOfRow(2).origin.y + table()->rectOfRow(2).size.height));
        session->drop();
    });
    Ref<Event> plain = Event::mouseEvent(EventType::LeftMouseDown, rowMiddle(0), 0, window);
    EXPECT_EQ(step([&] { table()->reorderRow(plain.get(), 0); }), "reorder style");
    harness.duringDrags(nullptr);
    EXPECT_EQ(shape->styles(), (std::vector<Ref<ZNRGraphicStyle>>{third, first, second}));
}

TEST_F(AppearancePane, TheHighlightOfAWideRowStaysInsideTheVisiblePart) {
    column("sample")->setWidth(900);
    table()->tile();
    auto* scroll = outlet<ScrollView>(pane, "scrollView");
    scroll->contentView()->scrollToPoint({120, 0});
    scroll->reflectScrolledClipView(scroll->contentView());
    Rect visible = table()->visibleRect();
    ASSERT_GT(table()->rectOfRow(0).size.width, visible.size.width);
    // A colour dragged over a row floats the ring around the row's visible part.
    Rect ring;
    std::vector<Rect> shown;
    bool ringShown = false;
    harness.duringDrags([&](DragSession* session) {
        session->moveTo(table()->window(), tableAt(visible.origin.x + 40, table()->rectOfRow(1).origin.y + 5));
        KLTFloatingHighlightWindow* window = KLTFloatingHighlightWindow::sharedFloatingHighlightWindow();
        ringShown = window->isVisible();
        ring = window->frame();
        shown = WindowShapeRects(window);
        session->cancel();
    });
    dragPasteboard()->declareTypes({NSColorPboardType}, nullptr);
    ColorWriteToPasteboard(Color::redColor().get(), dragPasteboard());
    Ref<Image> image = make<Image>(Size{8, 8});
    Ref<Event> event = Event::mouseEvent(EventType::LeftMouseDown, {1, 1}, 0, table()->window());
    DragSession::run(image.get(), table()->window(), {1, 1}, event.get(), dragPasteboard(), table(), false);
    harness.duringDrags(nullptr);
    EXPECT_TRUE(ringShown);
    // The ring is 4 points wider on each side than what it surrounds.
    EXPECT_FLOAT_EQ(ring.size.width, visible.size.width + 8);
    EXPECT_FLOAT_EQ(ring.origin.x, table()->window()->convertBaseToScreen(tableAt(visible.origin.x, 0)).x - 4);
    // Only the ring itself shows, not a box hiding the row it surrounds.
    auto showsAt = [&](Point p) {
        return std::any_of(shown.begin(), shown.end(), [&](const Rect& r) { return PointInRect(p, r); });
    };
    EXPECT_TRUE(showsAt({1, 1}));
    EXPECT_TRUE(showsAt({ring.size.width - 1, ring.size.height / 2}));
    EXPECT_FALSE(showsAt({ring.size.width / 2, ring.size.height / 2}));
    EXPECT_FALSE(showsAt({8, ring.size.height / 2}));
}

TEST_F(AppearancePane, WellsOfferTheirStyleInAContextMenuOnlyWhenTheyHaveOne) {
    auto* strokeWell = outlet<Matrix>(pane, "strokeStyleMatrix");
    Ref<Event> right = Event::mouseEvent(EventType::RightMouseDown, {5, 5}, 0, strokeWell->window());
    auto* menu = dynamicCast<Menu>(strokeWell->menuForEvent(right.get()));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->numberOfItems(), 2);
    EXPECT_EQ(menu->itemAtIndex(0)->title(), "Add Stroke Style");
    EXPECT_EQ(menu->itemAtIndex(1)->title(), "Insert Stroke Style");
    EXPECT_EQ(menu->itemAtIndex(0)->target(), pane);
    // Double-clicking a well adds its style.
    strokeWell->selectCellAtRow(0, 0);
    EXPECT_EQ(send("addNewStyleAction:", strokeWell), "add Stroke style");
    EXPECT_EQ(shape->numberOfStyles(), 4u);

    // A line takes no fills: its fill wells hold nothing and offer no menu.
    step([&] {
        page()->deselectAllGraphics();
        place<ZNRLine>(Rect{{0, 0}, {50, 0}});
    });
    auto* fillWell = outlet<Matrix>(pane, "fillStyleMatrix");
    EXPECT_FALSE(fillWell->isEnabled());
    EXPECT_EQ(fillWell->menuForEvent(right.get()), nullptr);
}

std::vector<std::string> styleCellDrawing(ZNRGraphicStyle* style) {
    Ref<Cell> cell = dynamicCast<Cell>(Class::named("QVStyleCell")->createInstance());
    cell->setObjectValue(style);
    auto context = GraphicsContext::contextWithPixelSize(60, 30);
    context->setLogsOperations(true);
    GraphicsContext::setCurrentContext(context.get());
    cell->drawInteriorWithFrame({{0, 0}, {50, 20}}, nullptr);
    GraphicsContext::setCurrentContext(nullptr);
    std::vector<std::string> texts;
    for (const auto& op : context->operationLog())
        if (op.name.rfind("fill", 0) == 0 || op.name.rfind("stroke", 0) == 0) texts.push_back(op.text());
    return texts;
}

TEST_F(AppearancePane, AStyleCellDrawsTheSampleOrACrossedBox) {
    std::vector<std::string> none = styleCellDrawing(nullptr);
    std::vector<std::string> filled = styleCellDrawing(first.get());
    ASSERT_FALSE(none.empty());
    // Without a style the last marks are the two diagonals in black.
    EXPECT_NE(none.back().find("stroke"), std::string::npos);
    EXPECT_EQ(std::count_if(filled.begin(), filled.end(),
                            [](const std::string& op) { return op.find("stroke") != std::string::npos; }),
              0);
    EXPECT_GT(filled.size(), 2u); // white ground, contrast triangle, the sample
}


// A linear blend's row names its kind on its one line: the Type column is wide
// enough for "Linear Blend" and its text never wraps into a line the row
// cannot show; the Sample column keeps its place.
TEST_F(AppearancePane, TheTypeColumnShowsLinearBlendOnOneLine) {
    restyle({ZNRGraphicLinearBlendStyle::linearBlendStyle()});
    TableColumn* type = column("type");
    Ref<Cell> measure = dynamicCast<Cell>(type->dataCell()->copy());
    measure->setStringValue(ZNRGraphicLinearBlendStyle::linearBlendStyle()->typeDescription());
    EXPECT_GE(type->width(), measure->cellSize().width);
    EXPECT_FALSE(type->dataCell()->wraps());
    EXPECT_EQ(type->width() + column("info")->width(), 130);
}

} // namespace
