#pragma once
// The editor of a URL formatter: its format (with a pull-down of the
// directives, inserted while the format is typed, appended and applied
// otherwise), the string for no value, a sample of an example URL and a
// table of example formats.
#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"

#include "appkit/Box.h"
#include "appkit/PopUpButton.h"
#include "appkit/TableView.h"
#include "appkit/TextField.h"
#include "foundation/values/Formatter.h"

#include <string>

class QVURLFormatterEditor : public QVFormatterEditor {
    NS_OBJECT(QVURLFormatterEditor, QVFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVURLFormatterEditor>& b);

    void awakeFromNib() override;
    void revert() override;
    void setUrlFormatStringAction(ns::Object* sender);
    void setStringForNilAction(ns::Object* sender);
    // The sender's represented object is the directive.
    void addDirectiveAction(ns::Object* sender);
    void changeFormatTo(const std::string& format);

    ns::TextField* urlFormatStringTextField() const { return urlFormatStringTextField_.get(); }
    void setUrlFormatStringTextField(ns::TextField* field) { urlFormatStringTextField_ = ns::Ref<ns::TextField>(field); }
    ns::TextField* stringForNilTextField() const { return stringForNilTextField_.get(); }
    void setStringForNilTextField(ns::TextField* field) { stringForNilTextField_ = ns::Ref<ns::TextField>(field); }
    ns::PopUpButton* directivePopUpButton() const { return directivePopUpButton_.get(); }
    void setDirectivePopUpButton(ns::PopUpButton* popUp) { directivePopUpButton_ = ns::Ref<ns::PopUpButton>(popUp); }
    ns::TextField* appearanceSampleTextField() const { return appearanceSampleTextField_.get(); }
    void setAppearanceSampleTextField(ns::TextField* field) { appearanceSampleTextField_ = ns::Ref<ns::TextField>(field); }
    ns::TableView* examplesTableView() const { return examplesTableView_.get(); }
    void setExamplesTableView(ns::TableView* table) { examplesTableView_ = ns::Ref<ns::TableView>(table); }
    ns::Box* containingBox() const { return containingBox_.get(); }
    void setContainingBox(ns::Box* box) { containingBox_ = ns::Ref<ns::Box>(box); }

protected:
    QVURLFormatterEditor();

private:
    void showSampleWith(ns::Formatter* formatter);

    ns::Ref<ns::TextField> urlFormatStringTextField_, stringForNilTextField_, appearanceSampleTextField_;
    ns::Ref<ns::PopUpButton> directivePopUpButton_;
    ns::Ref<ns::Box> containingBox_;
    ns::Ref<ns::TableView> examplesTableView_;
    ns::Ref<ns::Formatter> sampleFormatter_;
};
