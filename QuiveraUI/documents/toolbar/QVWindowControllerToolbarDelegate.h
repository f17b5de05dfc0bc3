#pragma once
// Builds a document window's toolbar and makes its items. The window
// controller asks the base class for a delegate; a locked document gets the
// palette delegate (a hidden toolbar, zoom only by default), any other the
// document delegate. Each toolbar identifier keeps its own saved arrangement.
// The delegate's link to its controller is weak and is cut by `invalidate`.
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Weak.h"

#include <string>
#include <vector>

namespace ns {
class Array;
class Toolbar;
class ToolbarItem;
class Notification;
template <class T>
class ClassBuilder;
} // namespace ns
class ZNRDocumentWindowController;

class NS_EXPORT QVWindowControllerToolbarDelegate : public ns::Object {
    NS_OBJECT(QVWindowControllerToolbarDelegate, ns::Object)
    struct NS_EXPORT Meta : ns::Object::Meta {
        ~Meta() override;
        // "QuiveraToolbar", "QuiveraDocumentToolbar" or "QuiveraPaletteToolbar".
        std::string toolbarIdentifier() const;
    };
    static void describeClass(ns::ClassBuilder<QVWindowControllerToolbarDelegate>& b);

    // The delegate for the controller's document (palette when it is locked),
    // with its toolbar made and given to the controller's window.
    static ns::Ref<QVWindowControllerToolbarDelegate> delegateForWindowController(
        ZNRDocumentWindowController* controller);
    // The twenty item classes, in their fixed order.
    static const std::vector<ns::Class*>& toolbarItemClasses();

    ZNRDocumentWindowController* windowController() const { return windowController_.get(); }
    // Leaves the window's toolbar without a delegate and forgets the controller.
    void invalidate();

    virtual void configureToolbar(ns::Toolbar* toolbar);
    virtual bool defaultToolbarVisibility() const { return true; }
    ns::Ref<ns::ToolbarItem> toolbarItemForItemIdentifier(ns::Toolbar* toolbar, const std::string& identifier,
                                                         bool willBeInserted);
    virtual std::vector<std::string> toolbarDefaultItemIdentifiers() const { return toolbarAllowedItemIdentifiers(); }
    std::vector<std::string> toolbarAllowedItemIdentifiers() const;
    // The lists for a toolbar; one of another identifier raises NSInternalInconsistencyException.
    virtual ns::Ref<ns::Array> toolbarDefaultItemIdentifiersFor(ns::Toolbar* toolbar) const;
    ns::Ref<ns::Array> toolbarAllowedItemIdentifiersFor(ns::Toolbar* toolbar) const;
    void toolbarWillAddItem(ns::Notification*) {}
    void toolbarDidRemoveItem(ns::Notification*) {}

protected:
    QVWindowControllerToolbarDelegate() = default;
    void installToolbar(ZNRDocumentWindowController* controller);

private:
    void checkToolbarIdentifier(ns::Toolbar* toolbar, const char* selector) const;

    ns::Weak<ZNRDocumentWindowController> windowController_;
};

class NS_EXPORT QVWindowControllerDocumentToolbarDelegate : public QVWindowControllerToolbarDelegate {
    NS_OBJECT(QVWindowControllerDocumentToolbarDelegate, QVWindowControllerToolbarDelegate)
    ns::Ref<ns::Array> toolbarDefaultItemIdentifiersFor(ns::Toolbar* toolbar) const override;

protected:
    QVWindowControllerDocumentToolbarDelegate() = default;
};

class NS_EXPORT QVWindowControllerPaletteToolbarDelegate : public QVWindowControllerToolbarDelegate {
    NS_OBJECT(QVWindowControllerPaletteToolbarDelegate, QVWindowControllerToolbarDelegate)
    bool defaultToolbarVisibility() const override { return false; }
    std::vector<std::string> toolbarDefaultItemIdentifiers() const override;

protected:
    QVWindowControllerPaletteToolbarDelegate() = default;
};
