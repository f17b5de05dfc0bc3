#pragma once
// The zoom pop-up: "Fit Page", "Fit All" and "Zoom..." first, then the
// persistent percentages within the zoom limits, then the window's zoom
// history. Every item's represented object is a zoom item dictionary that
// the window controller's `setDocumentZoom:` acts on; the button sends that
// action along the responder chain.
#include "appkit/PopUpButton.h"

class QVZoomHistory;

// Keys and types of a zoom item dictionary.
NS_EXPORT_STRINGS(QVZoomItemTitleKey, QVZoomItemTypeKey, QVZoomItemScaleKey, QVZoomItemTypeTemporary,
                  QVZoomItemTypePersistent, QVZoomItemTypeFitPage, QVZoomItemTypeFitDocument,
                  QVZoomItemTypeUserDefined, QVZoomItemTypeSeparator);

class NS_EXPORT QVZoomPopUpButton : public ns::PopUpButton {
    NS_OBJECT(QVZoomPopUpButton, ns::PopUpButton)
    static void describeClass(ns::ClassBuilder<QVZoomPopUpButton>& b);

    // "150 %".
    static std::string zoomTitleForPercentage(unsigned percentage);
    void setTitleForPercentage(unsigned percentage);
    void configureZoomPopUpWithHistory(QVZoomHistory* history);
    void addSeparatorItem();
    void addSpecialZoomItemWithTitle(const std::string& title, const std::string& type);
    void addPersistentZoomItemWithPercentage(unsigned percentage);
    void addHistoryZoomItemWithPercentage(unsigned percentage);
    // The last item of that percentage; the selection stays without one.
    void selectZoomItemForPercentage(unsigned percentage);

protected:
    QVZoomPopUpButton() = default;
    explicit QVZoomPopUpButton(ns::Rect frame) : PopUpButton(frame) {}

private:
    void addZoomItem(unsigned percentage, const char* type);
};
