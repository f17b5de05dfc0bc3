#pragma once
// The database model inspector over a resource of an engine plug-in's kind
// (a database model, a photo library): its entities and the report groups
// made from them, shown for documents holding such a resource. The base
// names no kind and is valid for no document.
#include "QuiveraUIReporting/QVDatabaseModelInspector.h"

struct QVModelResourceKind;

class NS_EXPORT QVModelResourceInspector : public QVDatabaseModelInspector {
    NS_OBJECT(QVModelResourceInspector, QVDatabaseModelInspector)
    static void describeClass(ns::ClassBuilder<QVModelResourceInspector>& b);

    bool isValidInspectorForDocument(ZNRDocument* document) override;
    std::string reportGroupClassName() override;
    KLTModel* model() override;
    // The kind shown; none in the base.
    virtual const QVModelResourceKind* kind() const { return nullptr; }

protected:
    QVModelResourceInspector() = default;
};

class NS_EXPORT QVEOModelModelInspector : public QVModelResourceInspector {
    NS_OBJECT(QVEOModelModelInspector, QVModelResourceInspector)
    static void describeClass(ns::ClassBuilder<QVEOModelModelInspector>& b);

    std::string inspectorName() const override { return "EO Model Inspector"; }
    std::string inspectorDisplayName() override { return inspectorName(); }
    std::string entityBrowserTitleOfColumnZero() override { return "Model"; }
    const QVModelResourceKind* kind() const override;

protected:
    QVEOModelModelInspector() = default;
};

class NS_EXPORT QViPhotoModelInspector : public QVModelResourceInspector {
    NS_OBJECT(QViPhotoModelInspector, QVModelResourceInspector)
    static void describeClass(ns::ClassBuilder<QViPhotoModelInspector>& b);

    std::string inspectorName() const override { return "Photo Library Model Inspector"; }
    std::string inspectorDisplayName() override { return inspectorName(); }
    std::string entityBrowserTitleOfColumnZero() override { return "Photos"; }
    const QVModelResourceKind* kind() const override;

protected:
    QViPhotoModelInspector() = default;
};
