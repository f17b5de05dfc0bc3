/*
 * Builds tables and matrices on a page from a dropped report group. Both paths first find the
 * report group, making a master group when the document has none, and give up before touching the
 * page if there is no group. A table then asks the user for its tokens and sizes its columns from
 * them, while a matrix is made from an existing graphic and repeated over the free area. Both end
 * by naming the undo action and by bringing up the matching inspector and the palette's
 * report-group page. The category at the end offers these functions as document methods.
 */
#include "QuiveraUIReporting/DragHandlers/ZNRDocument+ZNRMakeTable.h"

#include "QuiveraUIReporting/DragHandlers/QVDragHandlersString.h"
#include "QuiveraUIReporting/DragHandlers/QVTokenChooserController.h"
#include "QuiveraUIReporting/QVDatabaseMergeTokenSource.h"

#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"

#include "QVKDataModeling/KLTModel.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRAttributedStringDrawingContext.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRContainer.h"
#include "QuiveraEngine/graphics/ZNRIteratingContainer.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/AlertPanels.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "appkit/AttributedString.h"
#include "foundation/values/Array.h"
#include "foundation/values/Value.h"

#include <algorithm>
#include <cmath>

using namespace ns;

namespace {

// Text measured this tall never wraps.
constexpr float makeTableMeasuringHeight = 72.0f;
// Room either side of a heading's text within its cell.
constexpr float makeTableHeaderPadding = 12.0f;
// A column of pictures needs room to show them.
constexpr float makeTableImageRowHeight = 36.0f;
// A table dropped near or below the bottom of the area still gets this many rows.
constexpr unsigned makeTableMinimumRows = 5;

float makeTableTextHeight(AttributedString* text) {
    // Empty text counts as no height, so it never raises the largest height the caller is
    // collecting.
    if (!text || text->length() == 0) return 0;
    return ZNRAttributedStringDrawingContext::sharedContext()->sizeOfAttributedString(text, makeTableMeasuringHeight).height;
}

// The width a heading's text takes on one line, with room either side.
float makeTableHeaderWidth(ZNRTableCell* header) {
    AttributedString* text = header ? header->attributedString() : nullptr;
    if (!text || text->length() == 0) return 0;
    // Rounded up before the padding is added: text 40.3 wide needs 41 + 12 = 53.
    return std::ceil(text->size().width) + makeTableHeaderPadding;
}

// The key graphic's bounds; without a key graphic the page itself, between its
// margins. Pages count y upwards, so the bottom margin raises the area.
Rect makeTableArea(ZNRPage* page) {
    ZNRGraphic* key = page->keyGraphic();
    Rect area = key ? key->bounds() : page->bounds();
    // The root graphic counts as the page itself and so loses the margins too. A page 600 wide
    // with margins of 30 gives an area 540 wide starting 30 further right. Any other key graphic
    // is used to its full bounds.
    if (!key || key == page->rootGraphic()) {
        area.size.width -= page->leftMargin() + page->rightMargin();
        area.origin.x += page->leftMargin();
        area.size.height -= page->topMargin() + page->bottomMargin();
        area.origin.y += page->bottomMargin();
    }
    return area;
}

} // namespace

float ZNRMakeTableWidthScale(float areaWidth, float naturalWidths) {
    // Columns without width would make the division below meaningless, so the largest scale is
    // returned.
    if (naturalWidths <= 0) return 0.9f;
    const float quotient = areaWidth / naturalWidths;
    // Values are shrunk to fit but never enlarged. An area of 500 for widths of 1000 gives 0.5 *
    // 0.9 = 0.45; for widths of 400 the quotient is 1.25 and the result stays 0.9.
    return quotient > 1.0f ? 0.9f : quotient * 0.9f;
}

std::vector<Ref<ZNRMergeToken>> ZNRDocumentSelectedTableMergeTokensForReportGroup(ZNRDocument* document,
                                                                                  ZNRBaseReportGroup* group) {
    Ref<QVTokenChooserController> chooser = QVTokenChooserController::chooserControllerForReportGroup(group);
    chooser->setAnnotation(QVReportingDragHandlersString(
        "Make Table Chooser Annotation",
        "1. Remove the attributes you don't need\n2. Add attributes from the Merge Panel\n3. Drag into the required order"));
    // The document answers chooserControllerHasValidSelection: through the category at the end,
    // and so decides when OK is enabled.
    chooser->setDelegate(document);
    // An empty list means that the user cancelled; callers then make no table.
    if (!chooser->chooseMergeTokens()) return {};
    // Returned as a copy, since the chooser and its list may go when this function ends.
    return chooser->mergeTokens();
}

// The document is unused here, but the function is registered as a document method and needs it as
// its first parameter.
bool ZNRDocumentChooserControllerHasValidSelection(ZNRDocument*, QVTokenChooserController* chooser) {
    return chooser && chooser->numberOfMergeTokens() > 0;
}

// Tries three cases in order: an existing group for the entity and key path, an alert and null
// when there is none but the document has a master group, and a new master group when it has
// neither.
ZNRBaseReportGroup* ZNRDocumentIteratingContainerReportGroup(ZNRDocument* document, const std::string& entityName,
                                                             const std::string& keyPath) {
    if (ZNRBaseReportGroup* group = ZNRDocumentReportGroupForEntityNameKeyPath(document, entityName, keyPath))
        return group;
    if (ZNRDocumentMasterReportGroup(document)) {
        RunAlertPanel(QVReportingDragHandlersString("Report Group"),
                      format(QVReportingDragHandlersString("No Report Group Message",
                                                           "Can't determine the report group for %@.\nMake a report "
                                                           "group for this entity before trying to build a table for it."),
                             entityName),
                      "OK");
        return nullptr;
    }
    Ref<ZNRBaseReportGroup> master = ZNRBaseReportGroup::reportGroupOfClass(ZNRBaseReportGroup::classObject(), entityName, "");
    // The document must take the group before this function returns, because the result is a plain
    // pointer and the local reference ends here.
    ZNRDocumentAddReportGroup(document, master.get());
    ZNRDocumentSetMasterEntityName(document, entityName);
    return master.get();
}

void ZNRDocumentSetIteratingContainerDropActionName(ZNRDocument*, ZNRGraphic* graphic, const std::string& entityName) {
    // Without a graphic or an undo manager there is nothing to name, and the call does nothing.
    if (UndoManager* undo = graphic ? graphic->undoManager() : nullptr)
        KLTSetActionNameWithFormat(undo, QVReportingDragHandlersString("create %@ by dropping %@ report group"),
                                   graphic->localizedNameForUndo(), entityName);
}

void ZNRDocumentSelectMergeTokenSourceForReportGroup(ZNRDocument* document, ZNRBaseReportGroup*) {
    QVMergeTokenManager* manager = QVMergeTokenManager::sharedMergeTokenManager();
    // The page is chosen by the document, and the panel is then shown so that its tokens are at
    // hand.
    manager->selectMergeTokenSource(manager->validReportGroupMergeTokenSourceForDocument(document));
    manager->showMergeTokenPanel(nullptr);
}

// Checks the page, finds the group, settles the tokens and leaves the layout to
// ZNRDocumentMakeTableWithTokens. It returns null, with no table made, when any of these steps
// fails or the user cancels.
ZNRTable* ZNRDocumentMakeTableWithLocation(ZNRDocument* document, Point location, ZNRPageView* pageView, KLTModel*,
                                           const std::string& entityName, const std::string& keyPath) {
    ZNRPage* page = pageView ? pageView->page() : nullptr;
    if (!document || !page) return nullptr;
    ZNRBaseReportGroup* group = ZNRDocumentIteratingContainerReportGroup(document, entityName, keyPath);
    if (!group) return nullptr;
    // Held: the chooser runs the event loop, in which the document may drop the group.
    Ref<ZNRBaseReportGroup> heldGroup(group);
    std::vector<Ref<ZNRMergeToken>> tokens;
    // A group with no standard tokens skips the chooser and gets a single column of row numbers.
    if (!group->standardMergeTokens().empty())
        tokens = ZNRDocumentSelectedTableMergeTokensForReportGroup(document, group);
    else
        tokens.emplace_back(ZNRReportGroupStateMergeToken::reportGroupRowNumberMergeTokenWithEntityName(entityName));
    // The page is asked for again because the view may have lost it while the chooser ran the
    // event loop.
    if (tokens.empty() || !pageView->page()) return nullptr;
    return ZNRDocumentMakeTableWithTokens(document, location, pageView, group, tokens);
}

ZNRTable* ZNRDocumentMakeTableWithTokens(ZNRDocument* document, Point location, ZNRPageView* pageView,
                                         ZNRBaseReportGroup* group, const std::vector<Ref<ZNRMergeToken>>& tokens) {
    ZNRPage* page = pageView ? pageView->page() : nullptr;
    // This function can be called directly, so it makes its own checks. The later steps need at
    // least one token, for instance to select the first column.
    if (!document || !page || !group || tokens.empty()) return nullptr;
    const std::string entityName = group->entityName();
    ZNRGraphic* key = page->keyGraphic();
    Rect area = makeTableArea(page);
    // A drop inside a key graphic is converted to that graphic's coordinates, in which the area is
    // measured as well.
    const float dropHeight = key ? key->convertPointFromBase(location).y : location.y;

    // Text and character count are kept from the first pass, since the second pass measures the
    // same values at the final scale.
    struct Measured {
        Ref<AttributedString> text;
        unsigned characters;
    };
    std::vector<Measured> measured;
    float naturalWidths = 0;
    for (const auto& token : tokens) {
        Measured each{ZNRMergeToken::attributedStringWithMergeTokenInset(token.get(), true),
                      ZNRMergeToken::widthForWidth(token->defaultLength(), token->valueClassName())};
        // Measured at full scale first, because the scale depends on the sum of these widths.
        naturalWidths += ZNRMergeToken::sizeForAttributedString(each.text.get(), each.characters, 1.0f).width;
        measured.push_back(std::move(each));
    }
    const float scale = ZNRMakeTableWidthScale(area.size.width, naturalWidths);

    Ref<ZNRTable> table = make<ZNRTable>();
    // Clears whatever columns a new table starts with, so that its columns match the tokens one
    // for one.
    table->removeAllColumns();
    std::vector<Ref<ZNRTableColumn>> columns;
    std::vector<float> widths;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // The width of 1 is a placeholder; the real one is set once all widths are known.
        Ref<ZNRTableColumn> column = ZNRTableColumn::tableColumnWithMergeTokenWidth(tokens[i].get(), 1);
        const float valueWidth =
            ZNRMergeToken::sizeForAttributedString(measured[i].text.get(), measured[i].characters, scale).width;
        widths.push_back(std::max(valueWidth, makeTableHeaderWidth(column->header())));
        columns.push_back(std::move(column));
    }
    // A column as wide as its heading, however short its values; the whole
    // within nine tenths of the area as before (the grid may widen it),
    // narrowed evenly when headings make it wider.
    float total = 0;
    for (float width : widths) total += width;
    const float room = area.size.width * 0.9f;
    // With an area of 500 the room is 450. A total of 600 gives a factor of 0.75, so a column of
    // 200 becomes 150. A total within the room leaves the widths unscaled.
    const float fit = total > room && total > 0 ? room / total : 1.0f;
    float headerHeight = 0, rowHeight = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        ZNRTableColumn* column = columns[i].get();
        // Rounded down, so that the whole widths cannot add up to more than the room.
        column->setWidth(std::floor(widths[i] * fit));
        column->setAutoSizeForValueClassName(tokens[i]->valueClassName());
        table->addColumn(column);
        if (ZNRTableCell* header = column->header())
            headerHeight = std::max(headerHeight, makeTableTextHeight(header->attributedString()));
        if (ZNRTableCell* data = column->dataCell())
            rowHeight = std::max(rowHeight, makeTableTextHeight(data->attributedString()));
        // A picture token's own text says nothing about the height of the picture, so such a
        // column sets a least height for all rows.
        if (tokens[i]->valueClassName() == ZNRValueClassNameImage)
            rowHeight = std::max(rowHeight, makeTableImageRowHeight);
    }
    table->setRowSpacing(1.0f);
    table->setHeaderHeight(headerHeight);
    table->setRowHeight(rowHeight);
    // Pages count y upwards: the table hangs from the drop height down to the
    // bottom of the area, and always has room for its header and five rows.
    const float tableWidth = table->bounds().size.width;
    // The 1.0f is the row spacing set above. With header and rows of 14 the least height is 14 +
    // 15 * 5 = 89. A drop 664 above the bottom of the area gives 664, while one only 40 above it
    // gives 89 and reaches below the area.
    const float tableHeight =
        std::max(dropHeight - area.origin.y, headerHeight + (rowHeight + 1.0f) * makeTableMinimumRows);
    // The width is read from the table after its columns are in, and only the height changes here.
    table->setBoundsSize({tableWidth, tableHeight});
    table->setSelectedColumn(table->columnAtIndex(0));
    page->addGraphic(table.get());
    // The origin is the lower left corner. An area starting at 30 and 540 wide centres a table of
    // 400 at 30 + 70 = 100, and taking the height off the drop height puts the top edge at the
    // drop.
    table->setOriginOnGrid({area.origin.x + (area.size.width - tableWidth) * 0.5f, dropHeight - tableHeight});
    table->sizeToGrid();
    // Ties the table to the group whose records fill its rows.
    table->setMergeDataSource(group);
    page->setSelectedGraphic(table.get());

    ZNRDocumentSetIteratingContainerDropActionName(document, table.get(), entityName);
    QVInspectorManager::sharedInspectorManager()->selectInspectorNamed("Table Inspector");
    ZNRDocumentSelectMergeTokenSourceForReportGroup(document, group);
    return table.get();
}

// Sets how many columns and rows of the prototype fit in the area, starting from where the
// prototype stands. It does nothing without a prototype.
void ZNRMatrixFillArea(ZNRMatrix* matrix, Rect area) {
    ZNRGraphic* prototype = matrix ? matrix->prototype() : nullptr;
    if (!prototype) return;
    const Rect cell = prototype->frame();
    const Size spacing = matrix->spacing();
    const float stepX = cell.size.width + spacing.width, stepY = cell.size.height + spacing.height;
    // A step of zero or less would give a meaningless count, so the matrix is left as it is.
    if (stepX <= 0 || stepY <= 0) return;
    // Whole cells only, at least the one there is. Pages count y upwards:
    // rows fit from the prototype's top down to the area's bottom.
    auto fitting = [](float room, float step) {
        return room > 0 ? static_cast<unsigned>(std::max(1.0f, std::floor(room / step))) : 1u;
    };
    // n cells have only n - 1 gaps, so one spacing is added to the room. Cells of 100 with gaps of
    // 10 in a width of 540 give 550 / 110 = 5 columns, which take up exactly 540.
    const unsigned columns = fitting(MaxX(area) - cell.origin.x + spacing.width, stepX);
    // With the prototype's top at 700, the area's bottom at 36, cells 50 high and gaps of 10, this
    // is 674 / 60, so 11 rows. The move below is then 10 * 60 = 600 downwards.
    const unsigned rows = fitting(MaxY(cell) - area.origin.y + spacing.height, stepY);
    matrix->setNumberOfColumns(columns);
    matrix->setNumberOfRows(rows);
    // The matrix grows upwards from its first cell: it moves down so that
    // its top row stays where the graphic was.
    matrix->moveBy({0, -static_cast<float>(matrix->numberOfRows() - 1) * stepY});
}

// Wraps the graphic in a repeating container tied to the group and returns that container, or null
// when there is no page, graphic or group, or no container could be made.
ZNRGraphic* ZNRDocumentMakeMatrixWithGraphic(ZNRDocument* document, ZNRGraphic* graphic, ZNRPageView* pageView,
                                             KLTModel*, const std::string& entityName, const std::string& keyPath) {
    ZNRPage* page = pageView ? pageView->page() : nullptr;
    if (!document || !page || !graphic) return nullptr;
    // Looked up first: without a group the graphic is left as it was.
    ZNRBaseReportGroup* group = ZNRDocumentIteratingContainerReportGroup(document, entityName, keyPath);
    if (!group) return nullptr;
    Ref<ZNRGraphic> matrix = page->makeMatrixOfGraphic(graphic);
    auto* container = dynamicCast<ZNRIteratingContainer>(matrix.get());
    if (!container) return nullptr;
    // Done before the key graphic is changed below, since makeTableArea measures the current key
    // graphic. Containers other than a matrix keep the size they were made with.
    if (auto* cells = dynamicCast<ZNRMatrix>(container)) ZNRMatrixFillArea(cells, makeTableArea(page));
    container->setMergeDataSource(group);
    // The new container becomes the key graphic first, so that the original graphic can be
    // selected inside it. If the graphic is itself a container, it becomes the key graphic
    // instead, ready to take further content.
    page->setKeyGraphic(container);
    if (dynamicCast<ZNRContainer>(graphic))
        page->setKeyGraphic(graphic);
    else
        page->setSelectedGraphic(graphic);

    ZNRDocumentSetIteratingContainerDropActionName(document, container, entityName);
    QVInspectorManager::sharedInspectorManager()->selectInspectorNamed("Matrix Inspector");
    ZNRDocumentSelectMergeTokenSourceForReportGroup(document, group);
    return container;
}

// Makes the functions callable on a document by selector. The wrappers turn null strings into
// empty ones, so the functions get valid references.
NS_DEFINE_CATEGORY(ZNRRegisterDocumentMakeTable) {
    Category<ZNRDocument>()
        .method("selectedTableMergeTokensForReportGroup:", &ZNRDocumentSelectedTableMergeTokensForReportGroup)
        .method("chooserControllerHasValidSelection:", &ZNRDocumentChooserControllerHasValidSelection)
        .method("_getIteratingContainerReportGroupForEntityName:",
                +[](ZNRDocument* self, String* entityName) {
                    return ZNRDocumentIteratingContainerReportGroup(self, entityName ? entityName->string() : "", "");
                })
        .method("_setIteratingContainer:dropActionNameForEntityName:",
                +[](ZNRDocument* self, ZNRGraphic* graphic, String* entityName) {
                    ZNRDocumentSetIteratingContainerDropActionName(self, graphic, entityName ? entityName->string() : "");
                })
        .method("_selectMergeTokenSourceForReportGroup:", &ZNRDocumentSelectMergeTokenSourceForReportGroup)
        .method("makeTableWithLocation:pageView:model:entityName:keyPath:",
                +[](ZNRDocument* self, Value* location, ZNRPageView* view, KLTModel* model, String* entity, String* keyPath) {
                    // A missing location counts as the origin. The table made is not handed back
                    // to callers that come this way.
                    ZNRDocumentMakeTableWithLocation(self, location ? location->pointValue() : Point{}, view, model,
                                                     entity ? entity->string() : "", keyPath ? keyPath->string() : "");
                })
        .method("makeMatrixWithGraphic:pageView:model:entityName:keyPath:",
                +[](ZNRDocument* self, ZNRGraphic* graphic, ZNRPageView* view, KLTModel* model, String* entity,
                    String* keyPath) {
                    // As with tables, the container made is not returned here; it is left on the
                    // page.
                    ZNRDocumentMakeMatrixWithGraphic(self, graphic, view, model, entity ? entity->string() : "",
                                                     keyPath ? keyPath->string() : "");
                });
}
