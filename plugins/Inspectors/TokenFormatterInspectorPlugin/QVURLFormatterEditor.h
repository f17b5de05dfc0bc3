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
#include "foundation/runtime/Outlet.h"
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

    NS_OUTLET(ns::TextField, urlFormatStringTextField, setUrlFormatStringTextField)
    NS_OUTLET(ns::TextField, stringForNilTextField, setStringForNilTextField)
    NS_OUTLET(ns::PopUpButton, directivePopUpButton, setDirectivePopUpButton)
    NS_OUTLET(ns::TextField, appearanceSampleTextField, setAppearanceSampleTextField)
    NS_OUTLET(ns::TableView, examplesTableView, setExamplesTableView)
    NS_OUTLET(ns::Box, containingBox, setContainingBox)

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
