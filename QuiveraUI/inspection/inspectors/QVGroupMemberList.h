#pragma once
// The list of a group's members that the group and conditional group panes
// show in a drag-insertion table: one row per member, a member out of the
// group's view named in red, the "Move to visible" button, selecting a
// member, reordering rows and dragging a row out (the member held aside
// with an empty rectangle in its place until the drag ends). Every change
// goes through the group, which records the undo step; the list names it
// with texts the owning pane looks up in its own bundle.
//
// The group pane shows the front member on top (row r is member n - 1 - r);
// the conditional group pane shows members in their own order.
#include "QuiveraUI/inspection/inspectors/QVDraggedOutElement.h"

#include "foundation/runtime/Object.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ns {
class Button;
class Cell;
class TableView;
} // namespace ns
class ZNRDocument;
class ZNRGraphic;
class ZNRGraphicGroup;
class ZNRPage;

class NS_EXPORT QVGroupMemberList {
public:
    enum class RowOrder { FrontFirst, MemberOrder };
    // The owning pane's text for an English key.
    using Texts = std::function<std::string(std::string_view key)>;

    QVGroupMemberList(RowOrder order, Texts texts);
    ~QVGroupMemberList();

    // Takes the group's members again, and the lock state of its layer and
    // of `document`. A held member goes back first when the group changes.
    void reload(ZNRGraphicGroup* group, ZNRDocument* document);
    // Takes the members again, keeping the group and the lock state.
    void refresh();
    // Lets go of the members (and of a held member, putting it back).
    void clear();
    ZNRGraphicGroup* group() const { return group_.get(); }
    const std::vector<ns::Ref<ZNRGraphic>>& graphics() const { return graphics_; }

    int numberOfGraphics() const { return static_cast<int>(graphics_.size()); }
    // -1 (not found) maps to -1 both ways.
    int graphicIndexForRow(int row) const;
    int graphicInsertionIndexForRow(int row) const;
    int rowForGraphicIndex(int index) const;
    ZNRGraphic* graphicForRow(int row) const;

    unsigned numberInvisible() const { return numberInvisible_; }
    void getNumberInvisible();
    bool isInvisibleAtIndex(int index) const;
    bool isLocked() const { return layerLocked_ || docLocked_; }
    bool isDocumentLocked() const { return docLocked_; }
    // Title and enabling of the button for the table's selected row (-1: none).
    void revertMoveToVisibleButton(ns::Button* button, int selectedRow) const;

    // The table's values: the reorder handle, the member's kind (red when
    // out of view), its description, "???" for any other column.
    ns::Ref<ns::Object> objectValue(const std::string& identifier, int row) const;
    void willDisplayCell(ns::Cell* cell, const std::string& identifier, int row) const;
    // Widens the kind and description columns to their longest texts, on
    // one line each (the table scrolls sideways when they are wider than
    // it), the description filling what room is left.
    void fitColumns(ns::TableView* table) const;

    // Each answers whether it changed the document (its undo step named).
    bool moveToVisible(ZNRPage* page, int selectedRow);
    bool selectGraphic(ZNRPage* page, int row);
    // A destination outside the list (the not-found row among them) is
    // logged and refused.
    bool moveRow(int fromRow, int toRow);
    // The row left the table (YES) or came back (NO).
    void willRemoveRow(bool leaving, int row);
    bool removeRow(int row);
    ZNRGraphic* removingGraphic() const;
    // A new engine rectangle without styles or shadow, of zero bounds.
    static ns::Ref<ZNRGraphic> noGraphic();

private:
    std::string memberDescription(ZNRGraphic* graphic) const;
    void nameUndo(const char* key, const std::string& name = {}) const;

    RowOrder order_;
    Texts texts_;
    ns::Ref<ZNRGraphicGroup> group_;
    std::vector<ns::Ref<ZNRGraphic>> graphics_;
    unsigned numberInvisible_ = 0;
    bool layerLocked_ = false;
    bool docLocked_ = false;
    QVDraggedOutElement removing_;
    ns::Ref<ZNRGraphicGroup> removingGroup_;
};
