#pragma once
// The window of a document: titled, closable, resizable and miniaturizable;
// its controller (the document's window controller) is its delegate.
#include "appkit/Window.h"

class NS_EXPORT QVDocumentWindow : public ns::Window {
    NS_OBJECT(QVDocumentWindow, ns::Window)
    static void describeClass(ns::ClassBuilder<QVDocumentWindow>&) {}

    static constexpr unsigned documentWindowStyle = ns::TitledWindowMask | ns::ClosableWindowMask |
                                                    ns::MiniaturizableWindowMask | ns::ResizableWindowMask;

protected:
    QVDocumentWindow() : QVDocumentWindow(ns::Rect{{0, 0}, {600, 700}}, documentWindowStyle) {}
    QVDocumentWindow(ns::Rect contentRect, unsigned styleMask)
        : Window(contentRect, styleMask, ns::BackingStoreType::Buffered, true) {}
};
