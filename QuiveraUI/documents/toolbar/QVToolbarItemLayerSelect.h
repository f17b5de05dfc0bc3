#pragma once
// The toolbar's pop-up of the selected page's layers, topmost first, after
// "Add Layer" and "Open Layer Inspector". Layers of one name are told apart
// by their index. Its list is built as it opens; validation shows the
// selected layer of the page that would receive `selectLayer:`.
#include "QuiveraUI/documents/toolbar/QVToolbarItemDynamic.h"

class ZNRDocument;

class NS_EXPORT QVToolbarItemLayerSelect : public QVToolbarItemDynamic {
    NS_OBJECT(QVToolbarItemLayerSelect, QVToolbarItemDynamic)
    static void describeClass(ns::ClassBuilder<QVToolbarItemLayerSelect>& b);
    ~QVToolbarItemLayerSelect() override;

    ns::PopUpButton* layerSelectPopUp() const { return popUp_.get(); }
    void layerSelectPopUpButtonWillPopUp(ns::Notification* notification);
    void configureLayerSelectPopUpFromDocument(ZNRDocument* document);
    void validate() override;
    ns::Ref<ns::MenuItem> menuFormRepresentation() const override;

protected:
    QVToolbarItemLayerSelect() = default;
    void setUpItem() override;

private:
    ns::Ref<ns::PopUpButton> popUp_;
};
