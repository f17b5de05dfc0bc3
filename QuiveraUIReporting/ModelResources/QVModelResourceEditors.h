#pragma once
// The resource inspector's editors of the data-source resources that engine
// plug-ins define (a database model folder, a photo library folder), made
// by the names those resource classes give. "Add" offers an open panel in
// the kind's folder where a model shows as one item (a package) and only
// folders of the kind can be chosen; the chosen one is referenced where it
// is and its model inspector comes forward. Replace, update and remove ask
// first, Cancel being the default. The base names no kind.
#include "QuiveraUI/inspection/inspectors/QVResourceEditor.h"

#include "appkit/OpenPanel.h"

struct QVModelResourceKind;

class NS_EXPORT QVModelResourceEditor : public QVResourceEditor {
    NS_OBJECT(QVModelResourceEditor, QVResourceEditor)
    static void describeClass(ns::ClassBuilder<QVModelResourceEditor>& b);

    // The kind edited; none in the base.
    virtual const QVModelResourceKind* kind() const { return nullptr; }
    std::string resourceClassName() const override;
    std::string displayName() const override;
    void revert() override;

    void addResource(ns::Object* sender) override;
    void replaceResource(ns::Object* sender) override;
    void updateResource(ns::Object* sender) override;
    void removeResource(ns::Object* sender) override;

    // Only folders of the kind that the document does not hold yet.
    bool panelIsValidFilename(ns::SavePanel* panel, const std::string& path) const;
    bool panelShouldShowFilename(ns::SavePanel*, const std::string&) const { return true; }
    void configureOpenPanel(ns::OpenPanel* panel);
    // The file types the open panel lists (a model's folders are packages).
    std::vector<std::string> openPanelFileTypes() const;

protected:
    QVModelResourceEditor() = default;

private:
    // "Are you sure you want to <action>?": YES only for OK (Return cancels).
    bool confirmAction(const std::string& button, const std::string& action) const;
    std::vector<std::string> runOpenPanel(const std::string& title, const std::string& directory,
                                          const std::string& name);
};

class NS_EXPORT QVKLTEOModelResourceEditor : public QVModelResourceEditor {
    NS_OBJECT(QVKLTEOModelResourceEditor, QVModelResourceEditor)
    static void describeClass(ns::ClassBuilder<QVKLTEOModelResourceEditor>& b);
    const QVModelResourceKind* kind() const override;

protected:
    QVKLTEOModelResourceEditor() = default;
};

class NS_EXPORT QViPhotoDatabaseResourceEditor : public QVModelResourceEditor {
    NS_OBJECT(QViPhotoDatabaseResourceEditor, QVModelResourceEditor)
    static void describeClass(ns::ClassBuilder<QViPhotoDatabaseResourceEditor>& b);
    const QVModelResourceKind* kind() const override;

protected:
    QViPhotoDatabaseResourceEditor() = default;
};
