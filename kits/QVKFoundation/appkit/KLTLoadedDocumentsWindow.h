#pragma once
// The loaded-documents window: a panel listing the open documents of the
// shared document controller (name and file), in the order they opened; a
// double click brings a document's windows to the front. The list is read
// again whenever the panel comes to the front and on the turn after any
// window becomes main or closes. The application answers
// "orderFrontLoadedDocumentsWindow:" with it.
#include "appkit/Panel.h"
#include "appkit/TableView.h"

class NS_EXPORT KLTLoadedDocumentsWindow : public ns::Object {
    NS_OBJECT(KLTLoadedDocumentsWindow, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTLoadedDocumentsWindow>& b);

    static KLTLoadedDocumentsWindow* sharedLoadedDocumentsWindow();

    ns::Panel* window() const { return window_.get(); }
    ns::TableView* tableView() const { return table_.get(); }
    void orderFront(ns::Object* sender);
    void reloadData();
    // The double action: shows the windows of the clicked (else the selected) row's document.
    void openClickedDocument(ns::Object* sender);

    // Data source.
    int numberOfRowsInTableView(ns::TableView* tableView);
    ns::Ref<ns::Object> objectValueForRow(ns::TableView* tableView, ns::TableColumn* column, int row);

protected:
    KLTLoadedDocumentsWindow();
    ~KLTLoadedDocumentsWindow() override;

private:
    void windowsChanged(ns::Object* notification);

    ns::Ref<ns::Panel> window_;
    ns::Ref<ns::TableView> table_;
};
