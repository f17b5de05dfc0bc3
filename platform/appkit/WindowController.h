#pragma once
// Manages one window, loaded on first use from a nib (windowWillLoad, the
// nib's builder, windowDidLoad), shown with showWindow, cascaded from the
// last one shown. A document's window controllers link back to it (weakly:
// the document owns its controllers).
#include "appkit/Window.h"

#include <string>

namespace ns {

class Document;

class NS_EXPORT WindowController : public Responder {
    NS_OBJECT(WindowController, Responder)
    static void describeClass(ClassBuilder<WindowController>& b);

    static Ref<WindowController> withWindow(Window* window);
    // `owner` (the nib's File's Owner) defaults to the controller itself.
    static Ref<WindowController> withWindowNibName(std::string nibName, Object* owner = nullptr);

    // Loads the window from the nib when asked first.
    Window* window();
    void setWindow(Window* window);
    bool isWindowLoaded() const { return window_.get() != nullptr; }
    virtual void windowWillLoad() {}
    virtual void windowDidLoad() {}
    virtual void loadWindow();
    virtual void showWindow(Object* sender);
    void close();

    const std::string& windowNibName() const { return nibName_; }
    Object* owner() const { return owner_ ? owner_.get() : const_cast<WindowController*>(this); }
    bool shouldCascadeWindows() const { return shouldCascade_; }
    void setShouldCascadeWindows(bool flag) { shouldCascade_ = flag; }
    bool shouldCloseDocument() const { return shouldCloseDocument_; }
    void setShouldCloseDocument(bool flag) { shouldCloseDocument_ = flag; }

    Document* document() const { return document_.get(); }
    virtual void setDocument(Document* document);
    virtual std::string windowTitleForDocumentDisplayName(const std::string& displayName) { return displayName; }
    void synchronizeWindowTitleWithDocumentName();

    // The window asks before it closes: the document's last window closes
    // only if the document may close.
    bool shouldCloseWindow();
    // The window closes: its document lets go of the controller.
    void windowWillClose();

protected:
    WindowController() = default;
    // For subclasses that load a nib of their own.
    WindowController(std::string nibName, Object* owner) : nibName_(std::move(nibName)), owner_(owner) {}

private:
    Ref<Window> window_;
    std::string nibName_;
    Weak<Object> owner_;
    Weak<Document> document_;
    bool shouldCascade_ = true;
    bool shouldCloseDocument_ = false;
};

} // namespace ns
