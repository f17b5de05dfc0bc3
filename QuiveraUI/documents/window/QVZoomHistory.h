#pragma once
// A window's last five zooms, oldest first, for going back and forward. A
// new zoom after going back drops the zooms ahead of the one gone back to.
// Recording stops while disabled (disable and enable nest).
#include "QuiveraUI/documents/window/QVZoomHistoryItem.h"

#include <vector>

class NS_EXPORT QVZoomHistory : public ns::Object {
    NS_OBJECT(QVZoomHistory, ns::Object)
    static void describeClass(ns::ClassBuilder<QVZoomHistory>& b);

    static constexpr std::size_t maximumItems = 5;

    // The user default "QVPersistentZoomPercentages" as numbers, 100
    // included, ascending; read once per process.
    static const std::vector<unsigned>& persistentZoomPercentages();
    static void registerPersistentZoomPercentages();

    void disableZoomHistory() { ++disabled_; }
    // Raises NSInternalInconsistencyException when not disabled.
    void enableZoomHistory();
    bool isZoomHistoryEnabled() const { return disabled_ == 0; }
    int disabledCount() const { return disabled_; }

    void addZoomPercentage(unsigned percentage);
    void addZoomHistoryItem(QVZoomHistoryItem* item);
    void discardExcessZoomHistoryItems();
    void removeAllZoomHistoryItems();

    const std::vector<ns::Ref<QVZoomHistoryItem>>& zoomHistoryItems() const { return items_; }
    unsigned numberOfZoomHistoryItems() const { return static_cast<unsigned>(items_.size()); }
    QVZoomHistoryItem* zoomHistoryItemAtIndex(unsigned index) const;
    unsigned zoomPercentageAtIndex(unsigned index) const;
    unsigned indexOfZoomHistoryItem(QVZoomHistoryItem* item) const;
    // The newest item of that percentage, or NotFound.
    unsigned indexOfZoomPercentage(unsigned percentage) const;

    QVZoomHistoryItem* selectedZoomHistoryItem() const { return selected_.get(); }
    void setSelectedZoomHistoryItem(QVZoomHistoryItem* item);
    void selectZoomHistoryItemAtIndex(unsigned index);
    // By identity; NotFound when none is selected or it left the list.
    unsigned indexOfSelectedZoomHistoryItem() const;
    std::string description() const override;

protected:
    QVZoomHistory() { items_.reserve(maximumItems); }

private:
    std::vector<ns::Ref<QVZoomHistoryItem>> items_;
    ns::Ref<QVZoomHistoryItem> selected_;
    int disabled_ = 0;
};
