#pragma once
// The panel in which the user ticks the open report documents to print
// when several hold a music library: one row per open document (its name,
// its master entity, a check box that only documents with a library
// enable), OK printing the ticked ones in list order through the
// delegate's printMergeWithDocument:, Cancel nothing. Return is OK,
// Escape Cancel.
#include "QuiveraEngine/documents/ZNRDocument.h"

#include "appkit/Button.h"
#include "appkit/Panel.h"
#include "appkit/TableView.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Array.h"

namespace ns {
class Cell;
class Notification;
class TableColumn;
} // namespace ns

class QVDocumentChooser : public ns::Object {
    NS_OBJECT(QVDocumentChooser, ns::Object)
    static void describeClass(ns::ClassBuilder<QVDocumentChooser>& b);

    ns::Panel* documentChooserPanel() const { return documentChooser_.get(); }
    void setDocumentChooser(ns::Panel* panel);
    ns::TableView* documentsTable() const { return documentsTable_.get(); }
    void setDocumentsTable(ns::TableView* table) { documentsTable_ = table; }
    ns::Button* okButton() const { return okButton_.get(); }
    void setOkButton(ns::Button* button) { okButton_ = button; }

    // Not retained; answers printMergeWithDocument:.
    ns::Object* delegate() const { return delegate_.get(); }
    void setDelegate(ns::Object* delegate) { delegate_ = delegate; }
    // Lists the documents, clears their print marks and ticks the current
    // document when it holds a library and has a master entity.
    void setDocuments(ns::Array* documents);
    ns::Ref<ns::Array> documents() const;

    void configureCheckBoxTable();
    bool canBePrintMerged() const;
    void clearSelectedByiTunesBrowser();
    void setMainSelectedByiTunesBrowser();

    void okButtonHit(ns::Object* sender);
    void cancel(ns::Object* sender);
    void revertOKButton();
    void windowDidUpdate(ns::Notification* notification);
    void doubleClicked(ns::Object* sender);

    int numberOfRowsInTableView(ns::TableView* table);
    ns::Ref<ns::Object> objectValue(ns::TableView* table, ns::TableColumn* column, int row);
    void setObjectValue(ns::TableView* table, ns::Object* value, ns::TableColumn* column, int row);
    void willDisplayCell(ns::TableView* table, ns::Cell* cell, ns::TableColumn* column, int row);

protected:
    QVDocumentChooser();
    ~QVDocumentChooser() override;

private:
    ZNRDocument* documentAt(int row) const;

    ns::Weak<ns::Object> delegate_;
    std::vector<ns::Ref<ZNRDocument>> documents_;
    ns::Ref<ns::Panel> documentChooser_;
    ns::Ref<ns::TableView> documentsTable_;
    ns::Ref<ns::Button> okButton_;
};

// Builds the nib "DocumentChooser" in the plug-in's bundle (once).
void QVRegisterDocumentChooserNib();
