// The page's nib, built in code: on the palette, the token well and the
// button that opens the builder; the builder window with the expression
// outline (node, text and value-class columns) above the eight drag wells,
// each captioned with its kind.
#include "QVExpressionMergeTokenSource.h"

#include "QVExpressionBuilderPanel.h"
#include "QVExpressionTokensPlugin.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "QVKApplication/dragging/KLTCustomMatrix.h"
#include "QVKExpressionUI/KLTExpressionCell.h"
#include "QVKExpressionUI/KLTExpressionDragWell.h"
#include "QVKExpressionUI/KLTExpressionOutlineView.h"
#include "QVKExpressionUI/KLTExpressionTableColumn.h"
#include "appkit/Box.h"
#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/PopUpButtonCell.h"
#include "appkit/ScrollView.h"
#include "appkit/TextFieldCell.h"
#include "appkit/View.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

using namespace ns;

namespace {

constexpr Size expressionPageSize{240, 300};
constexpr Size expressionBuilderSize{600, 380};
// The wells in two rows of four, each wide enough for the name of the node
// it hands out, with its kind in plain words under it.
constexpr int expressionWellsPerRow = 4;
// The step of 146 leaves 8 between wells that are 138 wide. A row takes 26 + 14 + 6 = 46, which is
// the well, its caption and a gap. From a left edge of 12, four wells end at 12 + 3 * 146 + 138 =
// 588, leaving 12 of the builder's 600.
constexpr float expressionWellWidth = 138, expressionWellHeight = 26, expressionWellStep = 146,
                expressionCaptionHeight = 14, expressionWellRowStep = expressionWellHeight + expressionCaptionHeight + 6,
                expressionWellsMargin = 8;
// Two rows and the margins come to 2 * 46 + 2 * 8 = 108, so the outline starts with 380 - 108 =
// 272 of the height.
constexpr float expressionWellsHeight = 2 * expressionWellRowStep + 2 * expressionWellsMargin;

// The kinds of the wells, in the order of the wells.
constexpr const char* expressionWellCaptions[] = {
    "Constant", "Key Path", "Binary Maths", "Unary Maths", "Array Maths", "Date", "String", "Named Constant",
};

// The columns, in order: identifier, header text and width.
struct ExpressionBuilderColumn {
    // The source finds its columns by this text, so "type" and "summary" must stay the same here
    // and in configureOutlineView.
    const char* identifier;
    // Serves both as the key into the string table and as the fallback when the table has no
    // entry.
    const char* header;
    float width;
};
constexpr ExpressionBuilderColumn expressionBuilderColumns[] = {
    {"type", "Expression", 250},
    {"summary", "Value", 190},
    {"options", "Type", 100},
};

// The wells' outlets, in the order of the wells.
constexpr void (QVExpressionMergeTokenSource::*expressionWellOutlets[])(KLTExpressionDragWell*) = {
    &QVExpressionMergeTokenSource::setConstantDragWell,   &QVExpressionMergeTokenSource::setKeyPathDragWell,
    &QVExpressionMergeTokenSource::setBinaryMathsDragWell, &QVExpressionMergeTokenSource::setUnaryMathsDragWell,
    &QVExpressionMergeTokenSource::setArrayMathsDragWell, &QVExpressionMergeTokenSource::setDateDragWell,
    &QVExpressionMergeTokenSource::setStringDragWell,     &QVExpressionMergeTokenSource::setNamedConstantDragWell,
};

// Builds the columns from the table above and gives the special ones their behaviour by
// identifier. The pop-up cell has to be in its column before awakeFromNib is called at the end,
// because that call fills it.
Ref<KLTExpressionOutlineView> makeExpressionOutline(Rect frame) {
    Ref<KLTExpressionOutlineView> outline = make<KLTExpressionOutlineView>(frame);
    outline->setRowHeight(20);
    for (const ExpressionBuilderColumn& spec : expressionBuilderColumns) {
        Ref<KLTExpressionTableColumn> column = KLTExpressionTableColumn::withIdentifier(String::with(spec.identifier).get());
        column->setWidth(spec.width);
        column->headerCell()->setStringValue(QVExpressionTokensString(spec.header, spec.header));
        std::string identifier = spec.identifier;
        if (identifier == "summary") column->setEditable(true);
        if (identifier == "options") {
            Ref<PopUpButtonCell> popUp = PopUpButtonCell::popUpCell("", false);
            popUp->setBordered(false);
            column->setDataCell(popUp.get());
            column->setEditable(true);
        }
        outline->addTableColumn(column.get());
        // The "type" column carries the indentation and the disclosure triangles of the tree, and
        // is named as such once it has been added.
        if (identifier == "type") outline->setOutlineTableColumn(column.get());
    }
    // Fills the options column's pop-up with the value classes.
    outline->awakeFromNib();
    return outline;
}

// Makes the builder and connects the outline and the wells to the source on the way. The window is
// made at the origin; showBuilderWindow finds its real place when it opens.
Ref<Window> makeExpressionBuilder(NibBuilder& nib) {
    Ref<Panel> builder =
        make<QVExpressionBuilderPanel>(Rect{{0, 0}, expressionBuilderSize},
                                       TitledWindowMask | ClosableWindowMask | ResizableWindowMask);
    builder->setTitle(QVExpressionTokensString("Expression Builder", "Expression Builder"));
    // Panels normally hide when another application becomes active; the builder is to stay on
    // screen.
    builder->setHidesOnDeactivate(false);
    View* content = builder->contentView();
    content->setAutoresizesSubviews(true);

    const float wellsHeight = expressionWellsHeight;
    // Takes the area above the wells and grows with the window in both directions, while the wells
    // keep their size.
    Ref<ScrollView> scroll = make<ScrollView>(
        Rect{{0, wellsHeight}, {expressionBuilderSize.width, expressionBuilderSize.height - wellsHeight}});
    scroll->setHasVerticalScroller(true);
    scroll->setAutohidesScrollers(true);
    scroll->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    // The outline is 16 narrower than its scroll view, 584 of 600, which leaves room for the
    // vertical scroller. It follows the window in width only.
    Ref<KLTExpressionOutlineView> outline =
        makeExpressionOutline(Rect{{0, 0}, {expressionBuilderSize.width - 16, expressionBuilderSize.height - wellsHeight}});
    outline->setAutoresizingMask(ViewWidthSizable);
    scroll->setDocumentView(outline.get());
    content->addSubview(scroll.get());

    // One index picks the well, its outlet and its caption, so the two tables must keep the same
    // order and hold eight entries each.
    for (int index = 0; index < 8; ++index) {
        const float x = 12 + float(index % expressionWellsPerRow) * expressionWellStep;
        // The vertical axis points up, so the first row gets the larger value. Index 0 has its
        // caption at 8 + 46 = 54 and its well at 68; index 5 is the second well of the lower row,
        // with x = 12 + 146 = 158, its caption at 8 and its well at 22.
        const float captionY =
            expressionWellsMargin + float(1 - index / expressionWellsPerRow) * expressionWellRowStep;
        Ref<KLTExpressionDragWell> well = make<KLTExpressionDragWell>(
            Rect{{x, captionY + expressionCaptionHeight}, {expressionWellWidth, expressionWellHeight}});
        // The flexible margins are those to the right and above, so the wells stay at the lower
        // left when the window grows.
        well->setAutoresizingMask(ViewMaxXMargin | ViewMaxYMargin);
        // Called by hand, since the well is made in code and not unarchived from a nib file.
        well->awakeFromNib();
        content->addSubview(well.get());
        nib.outlet(expressionWellOutlets[index], well.get());
        Ref<TextField> caption = QVMakePaneLabel(Rect{{x, captionY}, {expressionWellWidth, expressionCaptionHeight}},
                                                 QVExpressionTokensString(expressionWellCaptions[index]),
                                                 TextAlignment::Center);
        caption->setFont(Font::systemFontOfSize(Font::smallSystemFontSize()).get());
        caption->setAutoresizingMask(ViewMaxXMargin | ViewMaxYMargin);
        content->addSubview(caption.get());
    }
    nib.outlet(&QVExpressionMergeTokenSource::setOutlineView, outline.get());
    return builder;
}

// The palette's page: the token well and the button that opens the builder.
void buildExpressionTokensNib(NibBuilder& nib) {
    Ref<Window> window = Window::withContentRect(Rect{{0, 0}, expressionPageSize}, TitledWindowMask);
    // The window is held through references; a release of its own on closing would be one too
    // many.
    window->setReleasedWhenClosed(false);
    // Filled, so nothing of the palette's previous page shows through.
    Ref<Box> page = make<Box>(Rect{{0, 0}, expressionPageSize});
    page->setBoxType(BoxCustom);
    page->setBorderType(NoBorder);
    page->setBorderWidth(0);
    page->setFillColor(Color::windowBackgroundColor().get());
    page->setTitlePosition(NoTitle);
    page->setContentViewMargins({0, 0});
    page->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    page->setAutoresizesSubviews(true);
    page->contentView()->setAutoresizesSubviews(true);

    // Positions count down from the top of the 300 high page: the hint covers 248 to 288, the
    // token well 218 to 240 and the button 182 to 206. Their flexible bottom margin keeps them at
    // the top when the page changes height.
    Ref<TextField> hint = QVMakePaneLabel(Rect{{8, expressionPageSize.height - 52}, {expressionPageSize.width - 16, 40}},
                                          QVExpressionTokensString("Drag the token into text, or press Insert."),
                                          TextAlignment::Left);
    hint->setAutoresizingMask(ViewWidthSizable | ViewMinYMargin);
    Ref<KLTCustomMatrix> tokens =
        make<KLTCustomMatrix>(Rect{{8, expressionPageSize.height - 82}, {expressionPageSize.width - 16, 22}});
    // The cell is as large as the matrix, so the one token fills the whole well.
    tokens->setCellSize({expressionPageSize.width - 16, 22});
    // One row and one column, the place where configureTokenDragWell puts its cell.
    tokens->renewRows(1, 1);
    // Needed for revert, which clears the selection when there is no token to give.
    tokens->setAllowsEmptySelection(true);
    // A renamed token is drawn over a clean well, not over the old name.
    tokens->setDrawsBackground(true);
    tokens->setBackgroundColor(Color::windowBackgroundColor().get());
    tokens->setAutoresizingMask(ViewWidthSizable | ViewMinYMargin);
    Ref<Button> edit = make<Button>(Rect{{8, expressionPageSize.height - 118}, {160, 24}});
    edit->setTitle(QVExpressionTokensString("Edit Expression…"));
    edit->setAutoresizingMask(ViewMaxXMargin | ViewMinYMargin);
    nib.action(edit.get(), NS_ACTION(QVExpressionMergeTokenSource::showBuilderWindow));
    for (const Ref<View>& view : std::initializer_list<Ref<View>>{hint, tokens, edit})
        page->contentView()->addSubview(view.get());
    window->contentView()->addSubview(page.get());

    nib.outlet(&QVMergeTokenSource::setWindow, nib.add(window));
    nib.outlet(&QVExpressionMergeTokenSource::setTokenDragMatrix, tokens.get());
    // The builder is made while this argument is worked out, so the outline and the wells are
    // connected before the builder window itself.
    nib.outlet(&QVExpressionMergeTokenSource::setBuilderWindow, nib.add(makeExpressionBuilder(nib)));
}

} // namespace

// Registers the function that builds the page under the class's own name. Each new instance
// registers the same function again.
QVExpressionMergeTokenSource::QVExpressionMergeTokenSource()
    : QVMergeTokenSource(QVMergeTokenSourceTraits{.name = "Expression Tokens", .displayOrder = 70.0f}) {
    QVRegisterPaneNib(classObject()->name(), classObject(), &buildExpressionTokensNib);
}
