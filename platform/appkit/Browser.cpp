/*
 * Shows a hierarchy as columns of matrices in scroll views, filled by a delegate found through
 * optional selectors. Loading a column makes a matrix, stores it in columns_ and has the delegate
 * fill its rows. Clicks, arrow keys and paths then go through selectionChangedInColumn, which cuts
 * columns_ after the changed column and opens the next one for a lone branch. columns_ and
 * firstVisibleColumn_ are the shared state, and tile turns them into subviews and frames, so code
 * that changes either must end in a tile.
 */
#include "appkit/Browser.h"

#include "appkit/BrowserCell.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Scroller.h"
#include "appkit/SelectorCall.h"
#include "appkit/StringDrawing.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/values/Array.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(Browser, "NSBrowser")

void Browser::describeClass(ClassBuilder<Browser>& b) {
    // The two underscore selectors are what makeMatrix gives to the column matrices as action and
    // double action. They are looked up by name, so a rename has to be made in both places.
    NS_METHODS(b, loadColumnZero, isLoaded, addColumn, reloadColumn, validateVisibleColumns, firstVisibleColumn,
               lastVisibleColumn, numberOfVisibleColumns, scrollColumnToVisible, matrixInColumn, columnOfMatrix,
               columnWidthForColumnContentWidth, columnContentWidthForColumnWidth, frameOfColumn, titleFrameOfColumn,
               titleOfColumn, titleHeight, path, pathToColumn, selectedCells, selectedColumn, selectedRowInColumn,
               selectedCellInColumn, sendAction, sendDoubleAction, moveUp, moveDown, moveLeft, moveRight, tile)
        .method("setPath:", &Browser::setPath)
        .method("setTitle:ofColumn:", &Browser::setTitleOfColumn)
        .method("selectRow:inColumn:", &Browser::selectRowInColumn)
        .method("loadedCellAtRow:column:", &Browser::loadedCellAtRow)
        .method("_matrixClicked:", &Browser::matrixClicked)
        .method("_matrixDoubleClicked:", &Browser::matrixDoubleClicked)
        NS_PROPERTIES((cellClass, setCellClass), (cellPrototype, setCellPrototype), (delegate, setDelegate),
                      (lastColumn, setLastColumn), (maxVisibleColumns, setMaxVisibleColumns),
                      (minColumnWidth, setMinColumnWidth))
        .property("titled", &Browser::isTitled, &Browser::setTitled)
        NS_PROPERTIES((pathSeparator, setPathSeparator),
                      (allowsMultipleSelection, setAllowsMultipleSelection),
                      (allowsEmptySelection, setAllowsEmptySelection),
                      (sendsActionOnArrowKeys, setSendsActionOnArrowKeys), (doubleAction, setDoubleAction));
}

namespace {
// The gap between neighbouring columns. The visible count, the column width and the column frames
// all use it; they must agree for the columns to fill the browser's width exactly.
constexpr float columnSpacing = 2;
constexpr float rowHeight = 17;
} // namespace

// Starts without columns: isLoaded stays false until loadColumnZero or addColumn runs.
Browser::Browser(Rect frame) : Control(frame), cellClass_(BrowserCell::classObject()) {}

// Only makeMatrix reads this class, so columns that are already loaded keep the one their matrix
// was given.
void Browser::setCellClass(Class* cls) {
    if (cls && cls->isSubclassOfClass(Cell::classObject())) cellClass_ = cls;
}

// Unlike the cell class, nil is accepted here and brings back the plain Matrix. Refusing other
// classes matters because makeMatrix uses the cast instance without checking it.
void Browser::setMatrixClass(Class* cls) {
    if (!cls || cls->isSubclassOfClass(Matrix::classObject())) matrixClass_ = cls;
}

// Gives the delegate only if it is still alive and implements the selector, so callers treat an
// absent delegate and an unimplemented method alike. The reference is weak: ask again for each use
// instead of storing the result.
Object* Browser::delegateFor(const char* selector) const {
    Object* delegate = delegate_.get();
    return delegate && delegate->respondsToSelector(SEL(selector)) ? delegate : nullptr;
}

// ---- loading

Ref<Matrix> Browser::makeMatrix() {
    auto matrix = matrixClass_ ? dynamicCast<Matrix>(matrixClass_->createInstance()) : make<Matrix>(Rect{});
    matrix->setMode(ListModeMatrix);
    matrix->setAllowsEmptySelection(allowsEmptySelection_);
    if (prototype_) matrix->setPrototype(prototype_.get());
    matrix->setCellClass(cellClass_);
    matrix->setCellSize({columnContentWidthForColumnWidth(columnWidth()), rowHeight});
    matrix->setIntercellSpacing({0, 0});
    // The matrix reports to the browser, not to the browser's own target; matrixClicked updates
    // the columns first and then forwards the browser's action.
    matrix->setTarget(this);
    matrix->setAction(SEL("_matrixClicked:"));
    matrix->setDoubleAction(SEL("_matrixDoubleClicked:"));
    return matrix;
}

// Fills the matrix in one of three ways: a row count followed by one call per cell, the delegate
// building the rows itself, or no rows at all. A delegate that implements both protocols gets the
// first one.
void Browser::fillMatrix(Matrix* matrix, long column) {
    Ref<Object> answer;
    if (Object* delegate = delegateFor("browser:numberOfRowsInColumn:")) {
        sendWithArguments(delegate, SEL("browser:numberOfRowsInColumn:"), {this, toObject(column).get()}, &answer);
        // A negative count from the delegate is taken as zero rows.
        matrix->renewRows(std::max(0, fromObject<int>(answer.get())), 1);
        // Cells are filled in as they are made: headless, every row counts as displayed.
        Object* filler = delegateFor("browser:willDisplayCell:atRow:column:");
        for (long row = 0; row < matrix->numberOfRows(); ++row) {
            Cell* cell = matrix->cellAtRow(row, 0);
            if (filler)
                sendWithArguments(filler, SEL("browser:willDisplayCell:atRow:column:"),
                                  {this, cell, toObject(row).get(), toObject(column).get()});
            // Marked only after the delegate has had the cell, so a loaded cell is one that has
            // been filled in.
            if (auto* browserCell = dynamicCast<BrowserCell>(cell)) browserCell->setLoaded(true);
        }
    } else if (Object* creator = delegateFor("browser:createRowsForColumn:inMatrix:")) {
        // Empties the matrix first, so that on a reload the delegate does not add its rows to the
        // old ones.
        matrix->renewRows(0, 1);
        sendWithArguments(creator, SEL("browser:createRowsForColumn:inMatrix:"),
                          {this, toObject(column).get(), matrix});
        for (long row = 0; row < matrix->numberOfRows(); ++row)
            if (auto* browserCell = dynamicCast<BrowserCell>(matrix->cellAtRow(row, 0))) browserCell->setLoaded(true);
    } else {
        matrix->renewRows(0, 1);
    }
    // The number of rows may have changed, and the scroll view scrolls over the matrix's frame, so
    // the frame has to follow.
    matrix->sizeToCells();
}

// Appends a column without placing it on screen; the scroll view becomes a subview only in tile,
// which callers run afterwards. The column argument is just what the delegate is told, so it must
// equal the index the new entry gets, lastColumn() + 1.
void Browser::loadColumn(long column) {
    Column entry;
    entry.matrix = makeMatrix();
    entry.scrollView = make<ScrollView>(Rect{});
    entry.scrollView->setHasVerticalScroller(true);
    entry.scrollView->setBorderType(BezelBorder);
    entry.scrollView->setDocumentView(entry.matrix.get());
    // Stored before the rows are filled, so that a delegate calling back during the fill already
    // finds the matrix through matrixInColumn and columnOfMatrix.
    columns_.push_back(entry);
    fillMatrix(entry.matrix.get(), column);
}

void Browser::loadColumnZero() {
    setLastColumn(-1);
    firstVisibleColumn_ = 0;
    loadColumn(0);
    tile();
}

void Browser::addColumn() {
    loadColumn(lastColumn() + 1);
    scrollColumnToVisible(lastColumn());
    tile();
}

// Remembers the selection by title, because the rows may come back in another order or number.
// Rows that share a remembered title are all picked up again. An index without a column does
// nothing.
void Browser::reloadColumn(long column) {
    Matrix* matrix = matrixInColumn(column);
    if (!matrix) return;
    // The later columns show children of the old rows, so they go before the refill. This column
    // itself is kept, which keeps the matrix pointer valid.
    setLastColumn(column);
    std::vector<std::string> selected;
    Ref<Array> cells = matrix->selectedCells();
    for (std::size_t i = 0; i < cells->count(); ++i)
        selected.push_back(dynamicCast<Cell>(cells->objectAtIndex(i))->stringValue());
    matrix->deselectAllCells();
    fillMatrix(matrix, column);
    bool first = true;
    for (long row = 0; row < matrix->numberOfRows(); ++row) {
        Cell* cell = matrix->cellAtRow(row, 0);
        if (std::find(selected.begin(), selected.end(), cell->stringValue()) == selected.end()) continue;
        // The first match becomes the matrix's selected cell; further matches are only
        // highlighted, since another selectCellAtRow would move the selection on.
        if (first) matrix->selectCellAtRow(row, 0);
        else cell->setHighlighted(true);
        first = false;
    }
    tile();
}

void Browser::validateVisibleColumns() {
    Object* delegate = delegateFor("browser:isColumnValid:");
    if (!delegate) return;
    // Goes from left to right, so the leftmost outdated column is the one reloaded. Columns
    // scrolled out of view are not asked about.
    for (long column = firstVisibleColumn_; column <= std::min(lastColumn(), lastVisibleColumn()); ++column) {
        Ref<Object> valid;
        sendWithArguments(delegate, SEL("browser:isColumnValid:"), {this, toObject(column).get()}, &valid);
        if (!fromObject<bool>(valid.get())) {
            reloadColumn(column);
            return; // reloading made it the last column
        }
    }
}

// ---- columns

void Browser::setLastColumn(long column) {
    // With -1 as the floor the loop below ends when columns_ is empty, before pop_back could run
    // on an empty vector. An index past the last column drops nothing.
    column = std::max(-1L, column);
    while (lastColumn() > column) {
        // Dropping the entry releases only the browser's own reference; the view must also leave
        // the subviews to disappear.
        columns_.back().scrollView->removeFromSuperview();
        columns_.pop_back();
    }
    // Scrolls back when fewer columns remain, so no room is left empty on the right. With three
    // visible and the first at 2, cutting to last column 2 gives 2 - 3 + 1 = 0.
    if (firstVisibleColumn_ > std::max(0L, lastColumn() - numberOfVisibleColumns() + 1))
        firstVisibleColumn_ = std::max(0L, lastColumn() - numberOfVisibleColumns() + 1);
    tile();
}

// n columns need n widths and n - 1 gaps, so one gap is added to the width before dividing. At a
// minimum of 100, a width of 306 gives 308 / 102, so 3 columns, while 300 gives 302 / 102, so 2.
// The result is at least 1, even in a browser narrower than one column.
long Browser::numberOfVisibleColumns() const {
    float width = bounds().size.width;
    long fit = static_cast<long>((width + columnSpacing) / (minColumnWidth_ + columnSpacing));
    return std::max(1L, std::min(maxVisibleColumns_, fit));
}

long Browser::lastVisibleColumn() const { return firstVisibleColumn_ + numberOfVisibleColumns() - 1; }

void Browser::setMaxVisibleColumns(long count) {
    maxVisibleColumns_ = std::max(1L, count);
    // A new limit changes how many columns fit, so the last column may need scrolling back into
    // view. The limit must be stored first, as the scrolling is computed from it.
    scrollColumnToVisible(lastColumn());
    tile();
}

void Browser::setMinColumnWidth(float width) {
    minColumnWidth_ = std::max(1.0f, width);
    scrollColumnToVisible(lastColumn());
    tile();
}

// Scrolls by the least amount: a column to the left becomes the first visible one, a column to the
// right the last. With three visible from 0, asking for column 4 makes 4 - 3 + 1 = 2 the first.
// Negative columns are ignored, so lastColumn() may be passed while nothing is loaded.
void Browser::scrollColumnToVisible(long column) {
    if (column < 0) return;
    if (column < firstVisibleColumn_) firstVisibleColumn_ = column;
    else if (column > lastVisibleColumn()) firstVisibleColumn_ = column - numberOfVisibleColumns() + 1;
    tile();
}

// Nil for an index out of range, including -1, so the selection methods can pass on the result of
// selectedColumn unchecked.
Matrix* Browser::matrixInColumn(long column) const {
    if (column < 0 || column > lastColumn()) return nullptr;
    return columns_[static_cast<std::size_t>(column)].matrix.get();
}

long Browser::columnOfMatrix(const Matrix* matrix) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].matrix.get() == matrix) return static_cast<long>(i);
    return -1;
}

// Shares out what the gaps leave: a width of 306 with 3 columns gives (306 - 4) / 3, about 100.7.
// Columns therefore grow past the minimum to use the whole width.
float Browser::columnWidth() const {
    long count = numberOfVisibleColumns();
    return std::max(0.0f, (bounds().size.width - (count - 1) * columnSpacing) / count);
}

// The column's scroll view has a bezel (2 points a side) and a vertical scroller.
float Browser::columnContentWidthForColumnWidth(float width) const {
    return std::max(0.0f, width - Scroller::scrollerWidth() - 4);
}

// Undoes columnContentWidthForColumnWidth, except where that one stopped at zero.
float Browser::columnWidthForColumnContentWidth(float width) const { return width + Scroller::scrollerWidth() + 4; }

Rect Browser::frameOfColumn(long column) const {
    float width = columnWidth();
    // Relative to the first visible column, so columns scrolled off to the left get a negative x.
    // At width 100 with first column 2, column 3 is at 102 and column 1 at -102.
    float x = (column - firstVisibleColumn_) * (width + columnSpacing);
    return {{x, titleHeight()}, {width, std::max(0.0f, bounds().size.height - titleHeight())}};
}

Rect Browser::titleFrameOfColumn(long column) const {
    Rect frame = frameOfColumn(column);
    return {{frame.origin.x, 0}, {frame.size.width, titleHeight()}};
}

void Browser::setFrame(Rect frame) {
    // The base class goes first, because the visible count and the widths are computed from the
    // new bounds.
    Control::setFrame(frame);
    scrollColumnToVisible(lastColumn());
    tile();
}

// Makes the subviews match the column state: columns in the visible range are added and placed,
// the others are taken out but stay loaded in columns_. Running it again without a change of state
// gives the same layout.
void Browser::tile() {
    float contentWidth = columnContentWidthForColumnWidth(columnWidth());
    for (long column = 0; column <= lastColumn(); ++column) {
        Column& entry = columns_[static_cast<std::size_t>(column)];
        bool visible = column >= firstVisibleColumn_ && column <= lastVisibleColumn();
        if (!visible) {
            entry.scrollView->removeFromSuperview();
            continue;
        }
        if (entry.scrollView->superview() != this) addSubview(entry.scrollView.get());
        entry.scrollView->setFrame(frameOfColumn(column));
        // The cell width follows the column width, so resizing or a changed column count has to
        // reach the cells too, and then the matrix's frame.
        entry.matrix->setCellSize({contentWidth, rowHeight});
        entry.matrix->sizeToCells();
    }
    setNeedsDisplay(true);
}

// ---- titles

void Browser::setTitled(bool flag) {
    titled_ = flag;
    tile();
}

std::string Browser::titleOfColumn(long column) const {
    // A delegate that implements this has the last word: an answer that is not a string gives an
    // empty title, not the set one.
    if (Object* delegate = delegateFor("browser:titleOfColumn:")) {
        Ref<Object> title;
        sendWithArguments(delegate, SEL("browser:titleOfColumn:"), {const_cast<Browser*>(this), toObject(column).get()},
                          &title);
        auto* text = dynamicCast<String>(title.get());
        return text ? text->UTF8String() : std::string();
    }
    if (column < 0 || column > lastColumn()) return {};
    const std::string& set = columns_[static_cast<std::size_t>(column)].title;
    // Column 0 has no parent column to take a title from, so its set title is returned even when
    // empty.
    if (!set.empty() || column == 0) return set;
    Cell* parent = selectedCellInColumn(column - 1);
    return parent ? parent->stringValue() : std::string();
}

void Browser::setTitleOfColumn(const std::string& title, long column) {
    if (column < 0 || column > lastColumn()) return;
    // Kept in the column's entry, so the title is lost when the column is dropped.
    columns_[static_cast<std::size_t>(column)].title = title;
    setNeedsDisplayInRect(titleFrameOfColumn(column));
}

void Browser::drawRect(Rect rect) {
    if (!titled_ || !GraphicsContext::currentContext()) return;
    // Bounded by both ends: fewer columns may be loaded than fit, and more may be loaded than are
    // visible.
    for (long column = firstVisibleColumn_; column <= std::min(lastColumn(), lastVisibleColumn()); ++column) {
        Rect frame = titleFrameOfColumn(column);
        if (!IntersectsRect(frame, rect)) continue;
        Color::controlColor()->setFill();
        RectFill(frame);
        std::string title = titleOfColumn(column);
        if (!title.empty()) drawInRectWithAttributes(title, InsetRect(frame, 4, 2), nullptr);
    }
}

// ---- paths

void Browser::setPathSeparator(const std::string& separator) {
    if (!separator.empty()) pathSeparator_ = separator;
}

// Begins with the separator, so only names after the first get one in front: "usr" and "lib"
// selected give "/usr/lib". Stops at the first column without a selection; column 0 gives the
// separator alone.
std::string Browser::pathToColumn(long column) const {
    std::string path = pathSeparator_;
    for (long c = 0; c < std::min(column, lastColumn() + 1); ++c) {
        Cell* cell = selectedCellInColumn(c);
        if (!cell) break;
        if (c > 0) path += pathSeparator_;
        path += cell->stringValue();
    }
    return path;
}

bool Browser::setPath(const std::string& path) {
    // Refused before anything is loaded, so a path without the leading separator leaves the
    // columns and the selection as they were.
    if (path.compare(0, pathSeparator_.size(), pathSeparator_) != 0) return false;
    std::vector<std::string> names;
    // Cuts the path at the separators and skips empty names, so doubled and trailing separators do
    // no harm. "/usr/lib" gives "usr" from 1 to 4 and "lib" from 5 to 8; the start then becomes 9,
    // past the size, and the loop ends. The separator alone gives no names: column 0 is reloaded
    // and the result is true.
    for (std::size_t start = pathSeparator_.size(); start <= path.size();) {
        std::size_t end = path.find(pathSeparator_, start);
        if (end == std::string::npos) end = path.size();
        if (end > start) names.push_back(path.substr(start, end - start));
        start = end + pathSeparator_.size();
    }
    loadColumnZero();
    for (std::size_t i = 0; i < names.size(); ++i) {
        long column = static_cast<long>(i);
        Matrix* matrix = matrixInColumn(column);
        if (!matrix) return false; // the previous name is a leaf
        long found = -1;
        for (long row = 0; row < matrix->numberOfRows() && found < 0; ++row)
            if (matrix->cellAtRow(row, 0)->stringValue() == names[i]) found = row;
        if (found < 0) return false;
        // For a branch this also loads the next column, which the next name is looked up in.
        selectRowInColumn(found, column);
    }
    return true;
}

// ---- selection

long Browser::selectedColumn() const {
    for (long column = lastColumn(); column >= 0; --column)
        if (selectedCellInColumn(column)) return column;
    return -1;
}

Cell* Browser::selectedCellInColumn(long column) const {
    Matrix* matrix = matrixInColumn(column);
    return matrix ? matrix->selectedCell() : nullptr;
}

Cell* Browser::selectedCell() const { return selectedCellInColumn(selectedColumn()); }

Ref<Array> Browser::selectedCells() const {
    Matrix* matrix = matrixInColumn(selectedColumn());
    return matrix ? matrix->selectedCells() : Ref<Array>(make<Array>());
}

long Browser::selectedRowInColumn(long column) const {
    Matrix* matrix = matrixInColumn(column);
    return matrix ? matrix->selectedRow() : -1;
}

Cell* Browser::loadedCellAtRow(long row, long column) const {
    Matrix* matrix = matrixInColumn(column);
    return matrix ? matrix->cellAtRow(row, 0) : nullptr;
}

// The row is checked before the delegate hears of it. A true answer means the delegate has made
// the selection itself; otherwise the matrix selects the row. In both cases the columns are
// brought up to date afterwards.
void Browser::selectRowInColumn(long row, long column) {
    Matrix* matrix = matrixInColumn(column);
    if (!matrix || row < 0 || row >= matrix->numberOfRows()) return;
    bool done = false;
    if (Object* delegate = delegateFor("browser:selectRow:inColumn:")) {
        Ref<Object> answer;
        sendWithArguments(delegate, SEL("browser:selectRow:inColumn:"),
                          {this, toObject(row).get(), toObject(column).get()}, &answer);
        done = fromObject<bool>(answer.get());
    }
    if (!done) matrix->selectCellAtRow(row, 0);
    selectionChangedInColumn(column);
}

void Browser::selectionChangedInColumn(long column) {
    // Must come before addColumn, which loads the column after the last one: only after this cut
    // is that column + 1.
    setLastColumn(column);
    Matrix* matrix = matrixInColumn(column);
    Cell* cell = matrix ? matrix->selectedCell() : nullptr;
    auto* browserCell = dynamicCast<BrowserCell>(cell);
    // A cell that is not a browser cell cannot say it is a leaf, so it counts as a branch.
    bool branch = cell && !(browserCell && browserCell->isLeaf());
    // With several cells selected there is no single parent whose children could be shown, so no
    // column is opened.
    if (branch && matrix->selectedCells()->count() == 1) addColumn();
    else scrollColumnToVisible(column);
}

void Browser::setAllowsMultipleSelection(bool flag) { allowsMultipleSelection_ = flag; }

void Browser::setAllowsEmptySelection(bool flag) {
    allowsEmptySelection_ = flag;
    // New matrices get the flag in makeMatrix; those already loaded must be told here.
    for (Column& entry : columns_) entry.matrix->setAllowsEmptySelection(flag);
}

// ---- actions

bool Browser::sendAction() { return sendActionTo(action_, target_.get()); }

// Falls back on the single action when no double action is set.
bool Browser::sendDoubleAction() {
    if (!doubleAction_.isNull()) return sendActionTo(doubleAction_, target_.get());
    return sendAction();
}

void Browser::matrixClicked(Object* sender) {
    long column = columnOfMatrix(dynamicCast<Matrix>(sender));
    if (column < 0) return;
    // The delegate or the action's target may let go of the browser during these calls; this
    // reference keeps it alive until the method ends.
    Ref<Browser> keep(this);
    selectionChangedInColumn(column);
    sendAction();
}

void Browser::matrixDoubleClicked(Object* sender) {
    if (columnOfMatrix(dynamicCast<Matrix>(sender)) < 0) return;
    sendDoubleAction();
}

// ---- keys

void Browser::keyDown(Event* event) {
    switch (event->firstCharacter()) {
    case UpArrowFunctionKey: moveUp(this); break;
    case DownArrowFunctionKey: moveDown(this); break;
    case LeftArrowFunctionKey: moveLeft(this); break;
    case RightArrowFunctionKey: moveRight(this); break;
    default: Control::keyDown(event);
    }
}

// Without any selection this works in column 0: down takes the first row, up the last.
void Browser::moveVertically(long step) {
    long column = std::max(0L, selectedColumn());
    Matrix* matrix = matrixInColumn(column);
    if (!matrix || matrix->numberOfRows() == 0) return;
    long row = matrix->selectedRow() < 0 ? (step > 0 ? 0 : matrix->numberOfRows() - 1)
                                         : std::clamp(matrix->selectedRow() + step, 0L, matrix->numberOfRows() - 1);
    // At either end the clamp gives back the selected row, and the key then neither reloads the
    // next column nor sends the action.
    if (row == matrix->selectedRow()) return;
    matrix->selectCellAtRow(row, 0);
    selectionChangedInColumn(column);
    if (sendsActionOnArrowKeys_) sendAction();
}

void Browser::moveLeft(Object*) {
    long column = selectedColumn();
    if (column <= 0) return;
    // The parent's selection becomes the current one; its column of children stays shown.
    if (Matrix* matrix = matrixInColumn(column)) {
        // Clearing the column is needed even where users may not empty a selection, so the rule is
        // lifted for this one step and then put back.
        matrix->setAllowsEmptySelection(true);
        matrix->deselectAllCells();
        matrix->setAllowsEmptySelection(allowsEmptySelection_);
    }
    // Drops only the columns after this one. As this column now has no selection, selectedColumn
    // finds the parent's.
    setLastColumn(column);
    scrollColumnToVisible(column - 1);
    if (sendsActionOnArrowKeys_) sendAction();
}

void Browser::moveRight(Object*) {
    long column = selectedColumn();
    Matrix* next = matrixInColumn(column + 1);
    // Without a selection, column + 1 would be 0 and the key would select in the first column; the
    // test for a negative column prevents that. A selected leaf has no next column, so nothing
    // happens.
    if (column < 0 || !next || next->numberOfRows() == 0) return;
    next->selectCellAtRow(0, 0);
    selectionChangedInColumn(column + 1);
    if (sendsActionOnArrowKeys_) sendAction();
}

} // namespace ns
