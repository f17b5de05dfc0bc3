#pragma once
// The inspector pane in which the user designs a document's report groups
// from a data model: a browser of the model's entities and relationships
// (clicking an entity in the first column makes it the master entity, New
// adds a detail group along the to-many path selected), the list of every
// report group (indented by key path, dragged onto a page as a name), and
// the selected group's "General" tab (name, fetch limit, fetch-limit alert)
// with one tab per report-group editor.
//
// Abstract: a data-source plug-in derives an inspector that answers `model`,
// `reportGroupClassName` and `isValidInspectorForDocument:`; this one is
// valid for no document. Every subclass shares the nib
// "QVDatabaseModelInspector" of the report design framework.
//
// The report-group editors' host: it answers `selectedReportGroup`, takes
// their `ok:` and `controlTextDidEndEditing:`, and reverts them whenever the
// selected group or the document changes.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUIReporting/QVReportGroupEditorHost.h"

#include "QVKApplication/controls/KLTTabViewer.h"
#include "QVKApplication/controls/KLTViewSelector.h"
#include "appkit/Browser.h"
#include "appkit/Button.h"
#include "appkit/SplitView.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"

#include <string>
#include <vector>

namespace ns {
class Font;
class Matrix;
}
class KLTClassDescription;
class KLTModel;
class QVReportGroupEditor;
class ZNRBaseReportGroup;

class NS_EXPORT QVDatabaseModelInspector : public QVInspector, public QVReportGroupEditorHost {
    NS_OBJECT(QVDatabaseModelInspector, QVInspector)
    static void describeClass(ns::ClassBuilder<QVDatabaseModelInspector>& b);

    std::string inspectorDisplayName() override;
    bool isValidInspectorForDocument(ZNRDocument*) override { return false; }
    std::string nibName() const override { return "QVDatabaseModelInspector"; }
    void willAttach() override;
    void didDetach() override;

    // ---- What a subclass supplies.
    // The engine report-group class's name; the base reports the omission and answers "".
    virtual std::string reportGroupClassName();
    // The class named by reportGroupClassName, looked up once; raises
    // NSInternalInconsistencyException when it names no class.
    ns::Class* reportGroupClass();
    ns::Class* classDescriptionClass();
    KLTClassDescription* classDescriptionForEntityName(const std::string& entityName);
    // The data model; the base reports the omission and answers nil.
    virtual KLTModel* model();
    ns::Ref<ns::String> modelPath();
    virtual std::string entityBrowserTitleOfColumnZero() { return "Database"; }

    // ---- Editors.
    void addEditor(QVReportGroupEditor* editor);
    void addReportGroupEditorWithClass(ns::Class* cls);
    void addReportGroupEditorWithClassName(const std::string& name);
    const std::vector<ns::Ref<QVReportGroupEditor>>& editors() const { return editors_; }
    void revertEditors();
    void awakeFromNib() override;

    // ---- Actions.
    void selectFromEntityBrowser(ns::Object* sender);
    ZNRBaseReportGroup* addReportGroupForEntityNameKeyPath(const std::string& entityName, const std::string& keyPath);
    void addReportGroupForEntityFromBrowser(ns::Object* sender);
    void addReportGroupForEntity(ns::Object* sender);
    void deleteReportGroup(ns::Object* sender);
    void selectReportGroup(ns::Object* sender);
    void selectMergeTokenSourceForReportGroup(ns::Object* sender);
    void setReportGroupName(ns::Object* sender);
    void setFetchLimit(ns::Object* sender);
    void setAlertOnFetchLimit(ns::Object* sender);

    // ---- State.
    // The group of the list's selected row, or nil: the editors' host operation.
    ZNRBaseReportGroup* selectedReportGroup() const override;
    void selectKeyPathInEntityBrowser(const std::string& keyPath);
    void selectEntityNameInEntityBrowser(const std::string& entityName);
    void setCurrentEntityName(const std::string& name) { currentEntityName_ = name; }
    const std::string& currentEntityName() const { return currentEntityName_; }
    void revert(ns::Object* sender) override;
    // Empty when no entity is selected.
    std::string selectedEntityName() const;
    // The relationship names from column 1 to the selected column, joined with ".".
    std::string selectedKeyPath() const;
    void getCurrentReportGroupsForEntityNameKeyPath(const std::string* entityName, const std::string* keyPath);
    const std::vector<ns::Ref<ZNRBaseReportGroup>>& currentReportGroups() const { return currentReportGroups_; }
    void updateReportGroupButtonState();
    void updateReportGroupBrowser();
    void selectReportGroupView();

    // ---- The browsers' delegate.
    ns::Ref<ns::Dictionary> reportGroupDescription(ns::String* modelPath, ZNRBaseReportGroup* group) const;
    // The entity browser's fonts: to-many relationships bold, the rest regular.
    static ns::Ref<ns::Font> entityBrowserRegularFont();
    static ns::Ref<ns::Font> entityBrowserBoldFont();
    void entityBrowserCreateRowsForColumnInMatrix(long column, ns::Matrix* matrix);
    void reportGroupBrowserCreateRowsForColumnInMatrix(long column, ns::Matrix* matrix);
    void browserCreateRowsForColumnInMatrix(ns::Browser* browser, long column, ns::Matrix* matrix);
    std::string entityBrowserTitleOfColumn(long column);
    std::string reportGroupBrowserTitleOfColumn(long column) const;
    std::string browserTitleOfColumn(ns::Browser* browser, long column);

    // ---- The split view's delegate.
    float splitViewMinimumSizeOfSubviewAt(ns::SplitView* splitView, long index) const;
    float splitViewConstrainMinCoordinate(ns::SplitView* splitView, float proposed, long index) const;
    float splitViewConstrainMaxCoordinate(ns::SplitView* splitView, float proposed, long index) const;

    // ---- Outlets of the nib.
    NS_OUTLET(ns::Browser, entityBrowser, setEntityBrowser)
    NS_OUTLET(ns::Browser, reportGroupBrowser, setReportGroupBrowser)
    NS_OUTLET(KLTTabViewer, tabViewer, setTabViewer)
    NS_OUTLET(ns::SplitView, splitView, setSplitView)
    NS_OUTLET(KLTViewSelector, switchView, setSwitchView)
    NS_OUTLET(ns::View, notApplicable, setNotApplicable)
    NS_OUTLET(ns::View, noReportGroups, setNoReportGroups)
    NS_OUTLET(ns::View, noSelection, setNoSelection)
    NS_OUTLET(ns::View, generalView, setGeneralView)
    NS_OUTLET(ns::Button, reportGroupNewButton, setReportGroupNewButton)
    NS_OUTLET(ns::Button, reportGroupDeleteButton, setReportGroupDeleteButton)
    NS_OUTLET(ns::TextField, reportGroupNameField, setReportGroupNameField)
    NS_OUTLET(ns::TextField, reportGroupEntityField, setReportGroupEntityField)
    NS_OUTLET(ns::TextField, reportGroupKeyPathField, setReportGroupKeyPathField)
    NS_OUTLET(ns::TextField, reportGroupFetchLimitField, setReportGroupFetchLimitField)
    NS_OUTLET(ns::Button, reportGroupFetchLimitAlertSwitch, setReportGroupFetchLimitAlertSwitch)

protected:
    QVDatabaseModelInspector();
    ~QVDatabaseModelInspector() override;

private:
    ZNRBaseReportGroup* masterReportGroup() const;
    KLTClassDescription* classDescriptionInColumn(long column) const;

    ns::Ref<ns::Browser> entityBrowser_, reportGroupBrowser_;
    ns::Ref<KLTTabViewer> tabViewer_;
    ns::Ref<ns::SplitView> splitView_;
    ns::Ref<KLTViewSelector> switchView_;
    ns::Ref<ns::View> notApplicable_, noReportGroups_, noSelection_, generalView_;
    ns::Ref<ns::Button> reportGroupNewButton_, reportGroupDeleteButton_, reportGroupFetchLimitAlertSwitch_;
    ns::Ref<ns::TextField> reportGroupNameField_, reportGroupEntityField_, reportGroupKeyPathField_,
        reportGroupFetchLimitField_;

    std::vector<ns::Ref<QVReportGroupEditor>> editors_;
    ns::Class* reportGroupClass_ = nullptr;
    std::string currentEntityName_;
    std::vector<ns::Ref<ZNRBaseReportGroup>> currentReportGroups_;
    bool isSelectingEntity_ = false;
};

// Texts of the framework's table "DatabaseModelInspector".
NS_EXPORT std::string QVDatabaseModelInspectorString(const std::string& key, const std::string& value = {});
