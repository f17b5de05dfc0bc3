#pragma once
// The pane of a document's resources: one editor for every kind of resource
// whose class names an editor class that exists (the image editor, and those
// that data-source plug-ins bring), a pop-up of them by name, the chosen
// editor below it and its action pull-down, built afresh each time it opens.
#include "QuiveraUI/inspection/inspectors/QVInspectorWithEditors.h"

#include "QuiveraUI/inspection/inspectors/QVResourceEditor.h"
#include "appkit/Box.h"
#include "appkit/PopUpButton.h"
#include "appkit/PopUpButtonCell.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/Outlet.h"

#include <vector>

class QVResourceInspector : public QVInspectorWithEditors {
    NS_OBJECT(QVResourceInspector, QVInspectorWithEditors)
    static void describeClass(ns::ClassBuilder<QVResourceInspector>& b);

    QV_INSPECTOR_PANE
    void didAttach() override;
    void willDetach() override;
    void attachEditor(QVInspectorSubEditor* editor) override;

    // One new editor for each resource class that names an existing editor
    // class, asked by name, so that a plug-in's naming is seen.
    static std::vector<ns::Ref<QVResourceEditor>> makeResourceEditors(const std::vector<ns::Class*>& resourceClasses);
    void synchronizePopUp();
    void chooseResourceEditor(ns::Object* sender);
    void actionPullDownWillPopUp(ns::Notification* notification);
    void configurePopUpForResourceEditor(QVResourceEditor* editor);

    NS_OUTLET(ns::Box, mainBox, setMainBox)
    NS_OUTLET(ns::PopUpButton, popUp, setPopUp)
    NS_OUTLET(ns::PopUpButton, actionPullDown, setActionPullDown)

protected:
    QVResourceInspector();
    ~QVResourceInspector() override;

private:
    ns::Ref<ns::Box> mainBox_;
    ns::Ref<ns::PopUpButton> popUp_;
    ns::Ref<ns::PopUpButton> actionPullDown_;
};
