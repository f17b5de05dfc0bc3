#pragma once
// A row of a browser's column: its title, an optional image (the alternate
// one while highlighted), whether it is a leaf (a branch shows an arrow and
// opens the next column) and whether the browser has filled it in yet.
#include "appkit/Cell.h"
#include "foundation/runtime/Outlet.h"

namespace ns {

class NS_EXPORT BrowserCell : public Cell {
    NS_OBJECT(BrowserCell, Cell)
    static void describeClass(ClassBuilder<BrowserCell>& b);

    bool isLeaf() const { return leaf_; }
    void setLeaf(bool flag) { leaf_ = flag; }
    // Loaded: the browser (or its delegate) has given the cell its title and leaf flag.
    bool isLoaded() const { return loaded_; }
    void setLoaded(bool flag) { loaded_ = flag; }
    // Highlighted and loaded / neither: what the browser does on selecting and deselecting.
    void set();
    void reset();

    NS_OUTLET(Image, alternateImage, setAlternateImage)

    // Highlighted cells fill with the highlight colour and show the alternate
    // image; branches end with an arrow, right of the title.
    void drawInteriorWithFrame(Rect frame, View* view) override;
    // The arrow's square at the right end of `frame`.
    static Rect branchArrowRect(Rect frame);

    Ref<Object> copy() const override { return make<BrowserCell>(*this); }

protected:
    BrowserCell() : BrowserCell(std::string()) {}
    explicit BrowserCell(const std::string& title) : Cell(title) {}
    BrowserCell(const BrowserCell& other) = default;

private:
    bool leaf_ = false;
    bool loaded_ = false;
    Ref<Image> alternateImage_;
};

} // namespace ns
