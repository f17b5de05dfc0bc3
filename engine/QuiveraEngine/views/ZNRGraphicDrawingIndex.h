#pragma once
// Which of a page's graphics a redraw must draw: a uniform grid of buckets
// over the page holding each top-level graphic under the cells its drawn
// box covers, so that a redraw of a small area looks at the graphics near
// it and not at every graphic of the page. The answer keeps the page's
// drawing order (layers bottom first, graphics backmost first).
//
// The owner tells the index of a graphic that will change or has changed
// what it draws (`graphicDidChange`); its box is measured again at the next
// question. Adding, removing and restacking need no notice: each question
// first compares the page's graphics with those indexed, a walk of pointers,
// and builds the index again when they differ; a question about the whole
// page of a page not indexed is answered by a walk instead, leaving the
// building to the first question about a part.
#include "QuiveraEngine/pages/ZNRLayer.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class ZNRGraphic;
class ZNRPage;

class NS_EXPORT ZNRGraphicDrawingIndex {
public:
    // `drawnBox` answers where a graphic draws, in page coordinates.
    explicit ZNRGraphicDrawingIndex(std::function<ns::Rect(const ZNRGraphic*)> drawnBox);

    struct Hit {
        ZNRLayer* layer;
        ZNRGraphic* graphic;
    };
    // The top-level graphics of `page` whose drawn box meets `rect`, in
    // drawing order.
    std::vector<Hit> graphicsMeetingRect(ZNRPage* page, ns::Rect rect);
    // `graphic` (or its outermost container) draws elsewhere or otherwise.
    void graphicDidChange(const ZNRGraphic* graphic);
    // Forgets everything: the next question builds the index anew.
    void invalidate();

private:
    struct Entry {
        ZNRLayer* layer;
        ZNRGraphic* graphic;
        ns::Rect box;
        // The cells the box covers, inclusive.
        int left = 0, top = 0, right = -1, bottom = -1;
        bool stale = false;
    };
    bool matchesPage(ZNRPage* page) const;
    std::vector<Hit> graphicsMeetingRectUnindexed(ZNRPage* page, ns::Rect rect) const;
    void rebuild(ZNRPage* page);
    void place(std::uint32_t order);
    void unplace(std::uint32_t order);
    void refreshStale();
    void cellRange(ns::Rect box, int& left, int& top, int& right, int& bottom) const;

    std::function<ns::Rect(const ZNRGraphic*)> drawnBox_;
    ZNRPage* page_ = nullptr;
    ns::Rect area_{};
    int columns_ = 0, rows_ = 0;
    float cellWidth_ = 1, cellHeight_ = 1;
    std::vector<Entry> entries_;
    std::unordered_map<const ZNRGraphic*, std::uint32_t> orderOf_;
    std::vector<std::vector<std::uint32_t>> cells_;
    std::vector<std::uint32_t> stale_;
    std::vector<std::uint32_t> seen_;
    std::uint32_t question_ = 0;
};
