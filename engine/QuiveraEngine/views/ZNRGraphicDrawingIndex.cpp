/*
 * Finds the graphics whose drawn box meets a rect by looking only in the grid cells that the rect
 * touches. A question first compares the page with the entries, rebuilds the grid if they differ,
 * measures stale entries again, and then collects candidates and tests their boxes exactly. An
 * entry's position in entries_ is its drawing order, and the cells, orderOf_, stale_ and seen_ all
 * refer to entries by that number, so these containers are only valid together. The entries hold
 * plain pointers and do not keep graphics alive.
 */
#include "QuiveraEngine/views/ZNRGraphicDrawingIndex.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include <algorithm>
#include <cmath>

using namespace ns;

namespace {

// About four graphics to a cell, with no more cells than a page of
// 100,000 graphics asks for.
constexpr std::size_t graphicsPerIndexCell = 4;
constexpr std::size_t mostIndexCells = 1 << 15;

} // namespace

ZNRGraphicDrawingIndex::ZNRGraphicDrawingIndex(std::function<Rect(const ZNRGraphic*)> drawnBox)
    : drawnBox_(std::move(drawnBox)) {}

void ZNRGraphicDrawingIndex::invalidate() {
    page_ = nullptr;
    entries_.clear();
    orderOf_.clear();
    cells_.clear();
    stale_.clear();
    seen_.clear();
}

void ZNRGraphicDrawingIndex::graphicDidChange(const ZNRGraphic* graphic) {
    if (!page_ || !graphic) return;
    while (const ZNRGraphic* container = graphic->containingGraphic()) graphic = container;
    // Only top-level graphics are indexed, hence the climb to the outermost container. A graphic
    // not found here was added since the last build, or belongs elsewhere, and needs no mark.
    auto found = orderOf_.find(graphic);
    if (found == orderOf_.end()) return;
    Entry& entry = entries_[found->second];
    // The flag keeps an entry from being queued twice, however many changes are announced between
    // two questions.
    if (entry.stale) return;
    entry.stale = true;
    stale_.push_back(found->second);
}

bool ZNRGraphicDrawingIndex::matchesPage(ZNRPage* page) const {
    if (page != page_) return false;
    std::size_t at = 0;
    // Entries are compared by address and never dereferenced, since an indexed graphic or layer
    // may be gone by now. A changed order or a graphic moved to another layer counts as a
    // difference too.
    for (const auto& layer : page->layers())
        for (const auto& graphic : layer->graphics()) {
            if (at == entries_.size() || entries_[at].graphic != graphic.get() || entries_[at].layer != layer.get())
                return false;
            ++at;
        }
    return at == entries_.size();
}

void ZNRGraphicDrawingIndex::cellRange(Rect box, int& left, int& top, int& right, int& bottom) const {
    // A box of no finite extent is everywhere; one off the page falls in the
    // edge cells, where the exact test of each candidate sorts it out.
    if (!std::isfinite(MinX(box)) || !std::isfinite(MaxX(box)) || !std::isfinite(MinY(box)) || !std::isfinite(MaxY(box))) {
        left = 0, top = 0, right = columns_ - 1, bottom = rows_ - 1;
        return;
    }
    // With cells 68 wide from 0, x = 150 falls in column 2, and x = -30 gives -1, which is clamped
    // to column 0. The clamp comes before the cast because converting a float outside the range of
    // int is undefined.
    auto cell = [](float at, float start, float size, int count) {
        const float index = std::floor((at - start) / size);
        return static_cast<int>(std::clamp(index, 0.f, float(count - 1)));
    };
    left = cell(MinX(box), MinX(area_), cellWidth_, columns_);
    right = cell(MaxX(box), MinX(area_), cellWidth_, columns_);
    top = cell(MinY(box), MinY(area_), cellHeight_, rows_);
    bottom = cell(MaxY(box), MinY(area_), cellHeight_, rows_);
}

void ZNRGraphicDrawingIndex::place(std::uint32_t order) {
    Entry& entry = entries_[order];
    entry.box = drawnBox_(entry.graphic);
    entry.stale = false;
    cellRange(entry.box, entry.left, entry.top, entry.right, entry.bottom);
    for (int r = entry.top; r <= entry.bottom; ++r)
        for (int c = entry.left; c <= entry.right; ++c) cells_[std::size_t(r) * columns_ + c].push_back(order);
}

// Relies on the cell range stored by place, so an entry must leave its old cells before its box is
// measured again. The find must succeed, as erasing the end iterator is undefined.
void ZNRGraphicDrawingIndex::unplace(std::uint32_t order) {
    Entry& entry = entries_[order];
    for (int r = entry.top; r <= entry.bottom; ++r)
        for (int c = entry.left; c <= entry.right; ++c) {
            auto& cell = cells_[std::size_t(r) * columns_ + c];
            cell.erase(std::find(cell.begin(), cell.end(), order));
        }
    entry.right = entry.left - 1;
}

void ZNRGraphicDrawingIndex::rebuild(ZNRPage* page) {
    invalidate();
    page_ = page;
    for (const auto& layer : page->layers())
        for (const auto& graphic : layer->graphics()) {
            orderOf_.emplace(graphic.get(), static_cast<std::uint32_t>(entries_.size()));
            entries_.push_back({layer.get(), graphic.get(), {}});
        }
    area_ = page->bounds();
    // For 400 graphics on a 612 x 792 page, wanted is 100; the root of 100 * 612 / 792 rounds to 9
    // columns, which leaves 11 rows and cells of 68 x 72. Choosing columns by the page's
    // proportions keeps cells roughly square, and the lower limits of 1 avoid dividing by zero.
    const std::size_t wanted = std::clamp<std::size_t>(entries_.size() / graphicsPerIndexCell, 1, mostIndexCells);
    const float width = std::max(area_.size.width, 1.f), height = std::max(area_.size.height, 1.f);
    columns_ = std::max(1, static_cast<int>(std::lround(std::sqrt(wanted * width / height))));
    rows_ = std::max(1, static_cast<int>(wanted / columns_));
    cellWidth_ = width / columns_;
    cellHeight_ = height / rows_;
    cells_.assign(std::size_t(columns_) * rows_, {});
    seen_.assign(entries_.size(), 0);
    question_ = 0;
    for (std::uint32_t order = 0; order < entries_.size(); ++order) place(order);
}

void ZNRGraphicDrawingIndex::refreshStale() {
    for (std::uint32_t order : stale_) {
        unplace(order);
        place(order);
    }
    stale_.clear();
}

std::vector<ZNRGraphicDrawingIndex::Hit> ZNRGraphicDrawingIndex::graphicsMeetingRect(ZNRPage* page, Rect rect) {
    std::vector<Hit> hits;
    if (!page || IsEmptyRect(rect)) return hits;
    if (!matchesPage(page)) {
        // The first drawing of a page asks about all of it: one walk answers
        // that, and the grid is only worth building once a part is asked about.
        // What is indexed no longer holds: forgotten, so that no graphic
        // made later at a freed one's address is taken for it.
        if (ContainsRect(rect, page->bounds())) {
            if (page_) invalidate();
            return graphicsMeetingRectUnindexed(page, rect);
        }
        rebuild(page);
    }
    // This must follow the match or rebuild above: place hands the entries' pointers to drawnBox_,
    // so they have to be the page's present graphics.
    refreshStale();
    if (entries_.empty()) return hits;
    // Each question has its own number, and seen_ records the last question that met an entry, so
    // nothing is cleared between questions. When the counter wraps to 0, old marks could look
    // current, so they are wiped and counting restarts at 1.
    if (++question_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        question_ = 1;
    }
    int left, top, right, bottom;
    cellRange(rect, left, top, right, bottom);
    std::vector<std::uint32_t> found;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            for (std::uint32_t order : cells_[std::size_t(r) * columns_ + c]) {
                // A graphic covering several cells turns up once in each; only the first meeting
                // is tested.
                if (seen_[order] == question_) continue;
                seen_[order] = question_;
                if (IntersectsRect(entries_[order].box, rect)) found.push_back(order);
            }
    // Cells yield candidates in grid order; sorting the order numbers restores drawing order.
    std::sort(found.begin(), found.end());
    hits.reserve(found.size());
    for (std::uint32_t order : found) hits.push_back({entries_[order].layer, entries_[order].graphic});
    return hits;
}

std::vector<ZNRGraphicDrawingIndex::Hit> ZNRGraphicDrawingIndex::graphicsMeetingRectUnindexed(ZNRPage* page,
                                                                                          Rect rect) const {
    std::vector<Hit> hits;
    for (const auto& layer : page->layers())
        for (const auto& graphic : layer->graphics())
            if (IntersectsRect(drawnBox_(graphic.get()), rect)) hits.push_back({layer.get(), graphic.get()});
    return hits;
}
