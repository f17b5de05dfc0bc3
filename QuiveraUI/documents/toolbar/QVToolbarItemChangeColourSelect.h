#pragma once
// The toolbar's pop-up of the document's change-colour mode: what a pick in
// the colour panel changes. Its list is built as it opens; validation shows
// the current mode and disables it while a multiple-selection colour well
// is active (the well then takes the panel's colour).
#include "QuiveraUI/documents/toolbar/QVToolbarItemDynamic.h"

class ZNRDocument;

class NS_EXPORT QVToolbarItemChangeColourSelect : public QVToolbarItemDynamic {
    NS_OBJECT(QVToolbarItemChangeColourSelect, QVToolbarItemDynamic)
    static void describeClass(ns::ClassBuilder<QVToolbarItemChangeColourSelect>& b);
    ~QVToolbarItemChangeColourSelect() override;

    // The localised name of a mode; NSInvalidArgumentException outside 0 to 6.
    static std::string descriptionOfChangeColorMode(int mode);
    // The modes in the order the lists show them.
    static const int modeOrder[7];

    ns::PopUpButton* changeColourSelectPopUp() const { return popUp_.get(); }
    void changeColourSelectPopUpButtonWillPopUp(ns::Notification* notification);
    void configureChangeColourSelectPopUpFromDocument(ZNRDocument* document);
    void validate() override;
    ns::Ref<ns::MenuItem> menuFormRepresentation() const override;

protected:
    QVToolbarItemChangeColourSelect() = default;
    void setUpItem() override;

private:
    ns::Ref<ns::PopUpButton> popUp_;
};
