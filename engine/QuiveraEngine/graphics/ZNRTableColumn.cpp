/*
 * Builds, edits, draws and archives one column of a table: a header cell above data cells told
 * apart by the kind bits 1, 2 and 4. The column owns its cells and places them itself, so new
 * geometry or row heights reach them through tileCells. Operations that take a kind or a mask find
 * their cells through dataCellsOfTypes and then act on each cell's text. Construction, copying and
 * unarchiving each finish by adopting the cells, because the selection accepts a graphic only if
 * this column contains it.
 */
#include "QuiveraEngine/graphics/ZNRTableColumn.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "appkit/AttributeNames.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/ParagraphStyle.h"

#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/values/Set.h"

#include <cmath>
#include <optional>

NS_DEFINE_CLASS(ZNRTableCell)
NS_DEFINE_CLASS(ZNRTableColumn)

// ---- cells

void ZNRTableCell::describeClass(ns::ClassBuilder<ZNRTableCell>& b) { NS_METHODS(b, dataCellType); }

// Type 0 gets the placeholder Header, any other kind Data. Sizing to the text is switched off
// because the column decides the cell's bounds in tileCells.
ZNRTableCell::ZNRTableCell(int type) : type_(type) {
    setAutosizeToText(false);
    const char* placeholder = type == 0 ? "Header" : "Data";
    setAttributedString(ns::AttributedString::with(
        placeholder, ns::metaclassCast<ZNRGraphic>(isa())->defaultTextAttributes().get()).get());
}

// Puts the page set's values in place of the tokens and measures the result. The width is rounded
// up, so 41.2 becomes 42; with no resulting string the answer is 0.
float ZNRTableCell::widthForValuesInPageSet(const ZNRMergePageSet& pageSet) const {
    auto shown = pageSet.attributedStringByBindingTokens(attributedString());
    return shown ? std::ceil(shown->size().width) : 0;
}

void ZNRTableCell::drawWithWidth(float width) const {
    ns::Rect box = bounds();
    if (width <= box.size.width) return draw();
    box.size.width = width;
    // The shadow would stay in force for whatever is drawn next, so the graphics state is saved
    // around it. Styles come before the text so they don't cover it.
    ns::GraphicsContext::saveGraphicsState();
    if (shadow()) shadow()->set();
    drawStyles(ns::BezierPath::bezierPathWithRect(box).get());
    auto drawn = textForDrawing();
    drawTextInBox(drawn.get(), box);
    ns::GraphicsContext::restoreGraphicsState();
}

void ZNRTableCell::drawCaptionIfEmpty() const {
    if (type_ != ZNRTableColumnDataCellTypeBreak && type_ != ZNRTableColumnDataCellTypeEnd) return;
    if (isEditingText() || (attributedString() && attributedString()->length() > 0)) return;
    ns::GraphicsContext* context = ns::GraphicsContext::currentContext();
    if (!context || !context->isDrawingToScreen()) return;
    // A dictionary of its own keeps the grey out of the default attributes that the class hands
    // out.
    auto attributes = ns::make<ns::MutableDictionary>();
    attributes->addEntriesFromDictionary(ns::metaclassCast<ZNRGraphic>(isa())->defaultTextAttributes().get());
    attributes->setObjectForKey(ns::Color::colorWithCalibratedWhite(0.6, 1.0).get(), ns::NSForegroundColorAttributeName);
    const bool atBreak = type_ == ZNRTableColumnDataCellTypeBreak;
    auto caption = ns::AttributedString::with(
        atBreak ? QuiveraEngineLocalizedString("Table break row", "Break") : QuiveraEngineLocalizedString("Table end row", "End"),
        attributes.get());
    drawTextInBox(caption.get(), bounds());
}

void ZNRTableCell::encodeWithCoder(ns::Coder* coder) const {
    ZNRParagraphText::encodeWithCoder(coder);
    coder->encodeInt(type_, "ZNRDataCellType");
}

ns::Ref<ns::Object> ZNRTableCell::initWithCoder(ns::Coder* coder) {
    ZNRParagraphText::initWithCoder(coder);
    type_ = coder->decodeIntForKey("ZNRDataCellType");
    // A cell has exactly one kind: 0, 1, 2 or 4. A mask such as 3 is refused, because the column
    // tests kinds as bits and such a cell would answer to two.
    if (type_ != 0 && type_ != ZNRTableColumnDataCellTypePrimary && type_ != ZNRTableColumnDataCellTypeBreak &&
        type_ != ZNRTableColumnDataCellTypeEnd)
        ns::raise(ns::NSInvalidArgumentException, "%@: %@ is no kind of cell", isa()->name(), type_);
    return ns::Ref<ns::Object>(this);
}

// ---- column

namespace {
// The font at the first character stands for the whole cell. Empty text has no character 0 to ask
// and gives null; callers take null to mean there is nothing to copy or convert.
ns::Font* firstFontOf(const ZNRTableCell* cell) {
    ns::AttributedString* text = cell->attributedString();
    if (!text || text->length() == 0) return nullptr;
    return ns::dynamicCast<ns::Font>(text->attributeAtIndex(ns::NSFontAttributeName, 0));
}
} // namespace

void ZNRTableColumn::describeClass(ns::ClassBuilder<ZNRTableColumn>& b) {
    NS_METHODS(b, tableColumnWithMergeToken, updateWithMergeToken, setWidth, setAutoSizeForValueClassName,
               setComponentFontsFromColumn, dataCell, width, origin, autoSize, setAutoSizeEnabled, setStyle,
               removeAllStyles, header,
               headerTextAlignment, changeHeaderAlignment, headerTextPosition, setHeaderTextPosition, headerTextColors,
               setHeaderTextColor, setHeaderFont, changeHeaderFont, gatherHeaderFontsInto, dataCellTypes,
               dataCellOfType, dataCellIsEditingText, dataCellEditingText, dataCellTextAlignmentOfType,
               dataCellTextPositionOfType, dataCellTextColorsOfType)
        .property("repeatSameValue", &ZNRTableColumn::repeatSameValue, &ZNRTableColumn::setRepeatSameValue)
        .classMethod("tableColumnWithMergeToken:width:", &ZNRTableColumn::tableColumnWithMergeTokenWidth)
        .method("replaceStyleAtIndex:withStyle:", &ZNRTableColumn::replaceStyleAtIndex)
        .method("changeDataCellOfType:textAlignment:", &ZNRTableColumn::changeDataCellOfTypeTextAlignment)
        .method("setDataCellOfType:textPosition:", &ZNRTableColumn::setDataCellOfTypeTextPosition)
        .method("setDataCellOfType:textColor:", &ZNRTableColumn::setDataCellOfTypeTextColor)
        .method("setDataCellOfType:font:", &ZNRTableColumn::setDataCellOfTypeFont)
        .method("changeDataCellOfType:font:", &ZNRTableColumn::changeDataCellOfTypeFont)
        .method("gatherDataCellOfType:fontsInto:", &ZNRTableColumn::gatherDataCellOfTypeFontsInto);
}

std::string ZNRTableColumn::Meta::graphicName() const { return QuiveraEngineLocalizedString("Column", "Column"); }

ZNRTableColumn::ZNRTableColumn() : header_(ns::make<ZNRTableCell>(0)) {
    for (int type : {ZNRTableColumnDataCellTypePrimary, ZNRTableColumnDataCellTypeBreak, ZNRTableColumnDataCellTypeEnd})
        dataCells_.push_back(ns::make<ZNRTableCell>(type));
    adoptCells();
    // Three data rows have two gaps between them, so the default height is 18 + 3 * 16 + 2 * 2 =
    // 70.
    storeBounds({{0, 0}, {80, headerHeight_ + 3 * rowHeight_ + 2 * rowSpacing_}});
}

// Each cell is copied, so editing the copy leaves the other column's cells alone. The selection
// isn't carried over, since it refers to a cell of the other column.
ZNRTableColumn::ZNRTableColumn(const ZNRTableColumn& other)
    : ZNRGraphic(other), header_(ns::dynamicCast<ZNRTableCell>(other.header_->copy())),
      autoSize_(other.autoSize_), repeatSameValue_(other.repeatSameValue_), headerHeight_(other.headerHeight_),
      rowHeight_(other.rowHeight_), rowSpacing_(other.rowSpacing_) {
    for (const auto& cell : other.dataCells_) dataCells_.push_back(ns::dynamicCast<ZNRTableCell>(cell->copy()));
    adoptCells();
}

// The token is checked here as well as in the method called below, because measuring the width
// uses it before that call.
ns::Ref<ZNRTableColumn> ZNRTableColumn::tableColumnWithMergeToken(ZNRMergeToken* token) {
    if (!token) ns::raise(ns::NSInvalidArgumentException, "tableColumnWithMergeToken: needs a token");
    auto text = ZNRMergeToken::attributedStringWithMergeTokenInset(token, true);
    const unsigned characters = ZNRMergeToken::widthForWidth(token->defaultLength(), token->valueClassName());
    return tableColumnWithMergeTokenWidth(token, ZNRMergeToken::sizeForAttributedString(text.get(), characters, 1).width);
}

ns::Ref<ZNRTableColumn> ZNRTableColumn::tableColumnWithMergeTokenWidth(ZNRMergeToken* token, float width) {
    if (!token) ns::raise(ns::NSInvalidArgumentException, "tableColumnWithMergeToken:width: needs a token");
    auto column = ns::make<ZNRTableColumn>();
    column->updateWithMergeToken(token);
    // The constructor leaves the placeholder Data in each data cell, and updateWithMergeToken
    // replaces it in the primary cell only. Emptying the other two also lets their captions show
    // on the screen.
    for (int type : {ZNRTableColumnDataCellTypeBreak, ZNRTableColumnDataCellTypeEnd})
        column->dataCellOfType(type)->setAttributedString(ns::AttributedString::with(
            "", ns::metaclassCast<ZNRGraphic>(column->header()->isa())->defaultTextAttributes().get()).get());
    column->setWidth(width);
    return column;
}

// The header's text is replaced along with its attributes, so a font or colour set on it earlier
// gives way to the class's defaults. Break and end cells are left alone. A column without a
// primary cell raises in dataCell.
void ZNRTableColumn::updateWithMergeToken(ZNRMergeToken* token) {
    if (!token) ns::raise(ns::NSInvalidArgumentException, "updateWithMergeToken: needs a token");
    const auto attributes = ns::metaclassCast<ZNRGraphic>(header_->isa())->defaultTextAttributes();
    header_->setAttributedString(ns::AttributedString::with(token->displayName(), attributes.get()).get());
    dataCell()->setAttributedString(ZNRMergeToken::attributedStringWithMergeTokenInset(token, true).get());
}

// NaN and infinities are ignored, leaving the width as it was. Anything below 1 becomes 1, so -5
// gives 1; origin and height are kept.
void ZNRTableColumn::setWidth(float width) {
    if (!std::isfinite(width)) return;
    const ns::Rect box = bounds();
    setBounds({box.origin, {std::max(width, 1.0f), box.size.height}});
}

void ZNRTableColumn::setAutoSizeForValueClassName(const std::string& valueClassName) {
    int alignment = static_cast<int>(ns::TextAlignment::Left);
    for (const char* name : {ZNRValueClassNameNumber, ZNRValueClassNameDecimalNumber, ZNRValueClassNameDate})
        if (valueClassName == name) alignment = static_cast<int>(ns::TextAlignment::Right);
    for (const char* name : {ZNRValueClassNameBoolean, ZNRValueClassNameImage})
        if (valueClassName == name) alignment = static_cast<int>(ns::TextAlignment::Center);
    header_->setTextAlignment(alignment);
    for (const auto& cell : dataCells_) cell->setTextAlignment(alignment);
    // This also switches automatic sizing off, so a column that had it for text loses it when
    // given a number class.
    setAutoSizeEnabled(valueClassName == ZNRValueClassNameString);
}

// Cells are paired by kind, not by position. A kind missing from either column is passed over, and
// a source cell without text or font leaves its partner as it was. The kind comes from this
// column's own cell, so setDataCellOfTypeFont finds it and doesn't raise.
void ZNRTableColumn::setComponentFontsFromColumn(const ZNRTableColumn* column) {
    if (!column || column == this) return;
    if (ns::Font* font = firstFontOf(column->header_.get())) setHeaderFont(font);
    for (const auto& cell : dataCells_) {
        const int type = cell->dataCellType();
        for (const auto& other : column->dataCells_)
            if (other->dataCellType() == type)
                if (ns::Font* font = firstFontOf(other.get())) setDataCellOfTypeFont(type, font);
    }
}

// Header first, then the data cells from top to bottom; drawing, hit testing and stepping all
// follow this order.
std::vector<ns::Ref<ZNRTableCell>> ZNRTableColumn::cells() const {
    std::vector<ns::Ref<ZNRTableCell>> all{header_};
    all.insert(all.end(), dataCells_.begin(), dataCells_.end());
    return all;
}

// Has to run whenever header_ or dataCells_ is replaced, or setSelectedComponent would turn the
// new cells down.
void ZNRTableColumn::adoptCells() {
    for (const auto& cell : cells()) cell->setContainingGraphic(this);
}

void ZNRTableColumn::setAutoSizeEnabled(bool flag) {
    if (flag == autoSize_) return;
    // Past the check above, the old value is the opposite of flag. Undo goes through this setter,
    // which registers its own reversal in turn.
    registerUndo([this, flag] { setAutoSizeEnabled(!flag); });
    autoSize_ = flag;
}

void ZNRTableColumn::setRepeatSameValue(bool flag) {
    if (flag == repeatSameValue_) return;
    registerUndo([this, flag] { setRepeatSameValue(!flag); });
    repeatSameValue_ = flag;
}

// ---- styles

void ZNRTableColumn::setStyle(ZNRGraphicStyle* style) {
    std::vector<ns::Ref<ZNRGraphicStyle>> list;
    if (style) list.emplace_back(style);
    setStyles(list);
}

void ZNRTableColumn::removeAllStyles() { setStyles({}); }

// Both arguments are checked before anything changes. The edit is made on a copy of the list,
// which setStyles then takes whole, as it does for the other style changes.
void ZNRTableColumn::replaceStyleAtIndex(std::size_t index, ZNRGraphicStyle* style) {
    if (index >= numberOfStyles())
        ns::raise(ns::NSRangeException, "replaceStyleAtIndex:withStyle: %@ beyond %@", index, numberOfStyles());
    if (!style) ns::raise(ns::NSInvalidArgumentException, "replaceStyleAtIndex:withStyle: needs a style");
    auto list = styles();
    list[index] = ns::Ref<ZNRGraphicStyle>(style);
    setStyles(list);
}

// ---- header and data cells

ns::Ref<ns::Font> ZNRTableColumn::convertedFont(ns::Object* sender, ns::Font* font) {
    static const ns::SEL convert("convertFont:");
    // Without a sender, without convertFont: or with an answer that is not a font, the given font
    // comes back unchanged.
    if (sender && sender->respondsToSelector(convert))
        if (auto converted = ns::dynamicCast<ns::Font>(sender->performSelector(convert, font))) return converted;
    return ns::Ref<ns::Font>(font);
}

namespace {
int alignmentOf(ns::Number* alignment) {
    if (!alignment) ns::raise(ns::NSInvalidArgumentException, "an alignment is needed");
    return alignment->intValue();
}

ns::Ref<ns::Array> coloursOf(const ZNRTableCell* cell) {
    auto set = ns::make<ns::MutableSet>();
    cell->gatherTextColorsInto(set.get());
    return set->allObjects();
}

} // namespace

void ZNRTableColumn::changeHeaderAlignment(ns::Number* alignment) { header_->setTextAlignment(alignmentOf(alignment)); }

ns::Ref<ns::Array> ZNRTableColumn::headerTextColors() const { return coloursOf(header_.get()); }

void ZNRTableColumn::setHeaderTextColor(ns::Color* colour) {
    header_->setTextAttribute(ns::NSForegroundColorAttributeName, colour);
}

void ZNRTableColumn::setHeaderFont(ns::Font* font) { header_->setTextAttribute(ns::NSFontAttributeName, font); }

void ZNRTableColumn::changeHeaderFont(ns::Object* sender) {
    ns::Font* font = firstFontOf(header_.get());
    if (!font) return;
    setHeaderFont(convertedFont(sender, font).get());
}

ns::Ref<ns::Array> ZNRTableColumn::dataCellTypes() const {
    std::vector<ns::Ref<ns::Object>> types;
    for (const auto& cell : dataCells_) types.push_back(ns::Number::withInt(cell->dataCellType()));
    return ns::Array::with(types);
}

// Matches one exact kind, so a mask such as 3 finds nothing and raises. Callers use the result
// without a null check; the column keeps ownership of the cell.
ZNRTableCell* ZNRTableColumn::dataCellOfType(int type) const {
    for (const auto& cell : dataCells_)
        if (cell->dataCellType() == type) return cell.get();
    ns::raise(ns::NSInvalidArgumentException, "dataCellOfType: the column has no cell of kind %@", type);
}

ZNRTableCell* ZNRTableColumn::dataCellEditingText() const {
    for (const auto& cell : dataCells_)
        if (cell->isEditingText()) return cell.get();
    return nullptr;
}

std::vector<ZNRTableCell*> ZNRTableColumn::dataCellsOfTypes(int types) const {
    const bool single = types == ZNRTableColumnDataCellTypePrimary || types == ZNRTableColumnDataCellTypeBreak ||
                        types == ZNRTableColumnDataCellTypeEnd;
    // A single kind must exist, so dataCellOfType raises if it is missing. It also raises for 0
    // and for bits outside 7, such as 8.
    if (single || (types & ~ZNRTableColumnDataCellAllTypes) || types == 0) return {dataCellOfType(types)};
    std::vector<ZNRTableCell*> found;
    // A mask of two or three kinds is left: 3 takes the primary and break cells, 5 the primary and
    // end cells. Kinds the column lacks are skipped without raising, so 6 gives an empty list for
    // a column with only a primary cell.
    for (const auto& cell : dataCells_)
        if (cell->dataCellType() & types) found.push_back(cell.get());
    return found;
}

// Compares each cell with the one before and stops at the first difference: cells answering 2, 2
// and 0 give -1 at the third. A mask that matches no cell also gives -1.
int ZNRTableColumn::dataCellTextAlignmentOfType(int type) const {
    std::optional<int> common;
    for (ZNRTableCell* cell : dataCellsOfTypes(type)) {
        if (common && *common != cell->textAlignment()) return -1;
        common = cell->textAlignment();
    }
    return common.value_or(-1);
}

void ZNRTableColumn::changeDataCellOfTypeTextAlignment(int type, ns::Number* alignment) {
    // A null alignment raises at the first cell, before any cell has been changed.
    for (ZNRTableCell* cell : dataCellsOfTypes(type)) cell->setTextAlignment(alignmentOf(alignment));
}

int ZNRTableColumn::dataCellTextPositionOfType(int type) const {
    std::optional<int> common;
    for (ZNRTableCell* cell : dataCellsOfTypes(type)) {
        if (common && *common != cell->textPosition()) return -1;
        common = cell->textPosition();
    }
    return common.value_or(-1);
}

void ZNRTableColumn::setDataCellOfTypeTextPosition(int type, int position) {
    for (ZNRTableCell* cell : dataCellsOfTypes(type)) cell->setTextPosition(position);
}

ns::Ref<ns::Array> ZNRTableColumn::dataCellTextColorsOfType(int type) const {
    auto set = ns::make<ns::MutableSet>();
    for (ZNRTableCell* cell : dataCellsOfTypes(type)) cell->gatherTextColorsInto(set.get());
    return set->allObjects();
}

void ZNRTableColumn::setDataCellOfTypeTextColor(int type, ns::Color* colour) {
    for (ZNRTableCell* cell : dataCellsOfTypes(type)) cell->setTextAttribute(ns::NSForegroundColorAttributeName, colour);
}

void ZNRTableColumn::setDataCellOfTypeFont(int type, ns::Font* font) {
    for (ZNRTableCell* cell : dataCellsOfTypes(type)) cell->setTextAttribute(ns::NSFontAttributeName, font);
}

void ZNRTableColumn::changeDataCellOfTypeFont(int type, ns::Object* sender) {
    // Each cell converts its own font, so a size change keeps their faces.
    for (ZNRTableCell* cell : dataCellsOfTypes(type))
        if (ns::Font* font = firstFontOf(cell))
            cell->setTextAttribute(ns::NSFontAttributeName, convertedFont(sender, font).get());
}

void ZNRTableColumn::gatherDataCellOfTypeFontsInto(int type, ns::MutableSet* set) const {
    for (ZNRTableCell* cell : dataCellsOfTypes(type)) cell->gatherFontsInto(set);
}

// ---- components and layout

void ZNRTableColumn::setSelectedComponent(ZNRGraphic* component) {
    // Null passes this test and clears the selection. A graphic with another container is ignored,
    // so the current selection stays.
    if (component && component->containingGraphic() != this) return;
    if (component == selected_.get()) return;
    // selected_ is weak, so the undo step holds a strong reference to keep the former cell alive
    // until it is selected again.
    ns::Ref<ZNRGraphic> old(selected_.get());
    registerUndo([this, old] { setSelectedComponent(old.get()); });
    selected_ = component;
}

bool ZNRTableColumn::stepSelectedCell(int step) {
    const auto all = cells();
    const auto count = static_cast<long>(all.size());
    // With nothing selected the walk starts just outside the list: -1 + 1 reaches the header, and
    // 4 - 1 the last of four cells.
    long index = step > 0 ? -1 : count;
    for (long i = 0; i < count; ++i)
        if (all[static_cast<std::size_t>(i)].get() == selected_.get()) index = i;
    // A remainder of a negative number is negative or zero in C++, so count is added before the
    // second remainder: from the header, (0 - 1) % 4 is -1, and -1 + 4 gives index 3. The header
    // is in the list, so count is at least 1.
    selected_ = all[static_cast<std::size_t>(((index + step) % count + count) % count)].get();
    return true;
}

// A point in the spacing between two data cells lies in neither, and the answer is null.
ZNRGraphic* ZNRTableColumn::componentAtLocation(ns::Point location) const {
    for (const auto& cell : cells())
        if (ns::PointInRect(location, cell->bounds())) return cell.get();
    return nullptr;
}

void ZNRTableColumn::tileCells(float headerHeight, float rowHeight, float rowSpacing) {
    headerHeight_ = headerHeight, rowHeight_ = rowHeight, rowSpacing_ = rowSpacing;
    const ns::Rect box = bounds();
    // Heights are taken off from the top edge, as y grows upwards. In a box from 0 to 70 with the
    // default heights, the header takes 52 to 70, primary 36 to 52, break 18 to 34 and end 0 to
    // 16. The column's height isn't adjusted, so taller rows run past its lower edge.
    float top = box.origin.y + box.size.height;
    header_->place({{box.origin.x, top - headerHeight}, {box.size.width, headerHeight}});
    top -= headerHeight;
    for (const auto& cell : dataCells_) {
        cell->place({{box.origin.x, top - rowHeight}, {box.size.width, rowHeight}});
        top -= rowHeight + rowSpacing;
    }
}

void ZNRTableColumn::geometryDidChange() {
    ZNRGraphic::geometryDidChange();
    // Cells store bounds of their own, so they have to be placed again with the remembered
    // heights. tileCells uses the header without a check, hence the test.
    if (header_) tileCells(headerHeight_, rowHeight_, rowSpacing_);
}

void ZNRTableColumn::drawContents() const {
    for (const auto& cell : cells()) {
        // The caption is drawn after the cell, so the cell's own background can't cover it.
        cell->draw();
        cell->drawCaptionIfEmpty();
    }
}

void ZNRTableColumn::gatherFontsInto(ns::MutableSet* set) const {
    for (const auto& cell : cells()) cell->gatherFontsInto(set);
}

void ZNRTableColumn::gatherTextColorsInto(ns::MutableSet* set) const {
    for (const auto& cell : cells()) cell->gatherTextColorsInto(set);
}

// ---- archives

void ZNRTableColumn::encodeWithCoder(ns::Coder* coder) const {
    ZNRGraphic::encodeWithCoder(coder);
    coder->encodeObject(header_.get(), "ZNRHeader");
    coder->encodeObject(ns::Array::with(dataCells_).get(), "ZNRDataCells");
    coder->encodeBool(autoSize_, "ZNRAutoSize");
    coder->encodeBool(repeatSameValue_, "ZNRRepeatSameValue");
    coder->encodeFloat(headerHeight_, "ZNRHeaderHeight");
    coder->encodeFloat(rowHeight_, "ZNRRowHeight");
    coder->encodeFloat(rowSpacing_, "ZNRRowSpacing");
}

ns::Ref<ns::Object> ZNRTableColumn::initWithCoder(ns::Coder* coder) {
    ZNRGraphic::initWithCoder(coder);
    auto header = ns::dynamicCast<ZNRTableCell>(coder->decodeObjectForKey("ZNRHeader"));
    auto list = ns::dynamicCast<ns::Array>(coder->decodeObjectForKey("ZNRDataCells"));
    // Everything about the cells is read into locals and checked first, so damaged ones raise
    // before header_ or dataCells_ is replaced.
    if (!header || header->dataCellType() != 0 || !list || list->empty())
        ns::raise(ns::NSInvalidArgumentException, "%@: the archived cells are damaged", isa()->name());
    std::vector<ns::Ref<ZNRTableCell>> cells;
    int seen = 0;
    for (const auto& item : *list) {
        auto cell = ns::dynamicCast<ZNRTableCell>(item);
        // seen collects the kinds met so far: after a primary and a break cell it is 3, so a
        // second break cell is refused because 3 & 2 is not 0. One to three cells pass, so a kind
        // may be missing, and dataCellOfType then raises for it.
        if (!cell || cell->dataCellType() == 0 || (seen & cell->dataCellType()) || cell == header)
            ns::raise(ns::NSInvalidArgumentException, "%@: the archived cells are damaged", isa()->name());
        seen |= cell->dataCellType();
        cells.push_back(cell);
    }
    header_ = header, dataCells_ = cells;
    adoptCells();
    autoSize_ = coder->decodeBoolForKey("ZNRAutoSize");
    repeatSameValue_ = coder->decodeBoolForKey("ZNRRepeatSameValue");
    headerHeight_ = coder->decodeFloatForKey("ZNRHeaderHeight");
    rowHeight_ = coder->decodeFloatForKey("ZNRRowHeight");
    rowSpacing_ = coder->decodeFloatForKey("ZNRRowSpacing");
    return ns::Ref<ns::Object>(this);
}
