#pragma once

// A document shown by a page editor in a window, as the program's document
// windows show pages: the scene the page benchmarks build their graphics in.

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "appkit/Application.h"
#include "appkit/Window.h"
#include "foundation/runloop/UndoManager.h"

struct PageEditorScene {
    ns::Ref<ZNRDocument> document;
    ns::Ref<ns::Window> window;
    ns::Ref<ZNRDocumentView> documentView;
    ZNRPageEditorView* view = nullptr;
    ZNRPage* page = nullptr;

    // A new document without undo whose selected page is `pageSize`, shown
    // (once shown) in a page editor.
    void makeDocument(ns::Size pageSize = {2000, 2000}) {
        ns::Application::sharedApplication();
        ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
        document = ns::make<ZNRDocument>();
        document->undoManager()->disableUndoRegistration();
        page = document->selectedPage();
        page->setSize(pageSize);
    }
    // The document at `scale` in a front window of `windowSize`.
    void show(ns::Size windowSize = {1000, 1000}, float scale = 0.5f) {
        window = ns::Window::withContentRect({{0, 0}, windowSize}, ns::TitledWindowMask);
        window->orderFront(nullptr);
        documentView = ZNRDocumentView::documentViewWithDocument(document.get(), true);
        documentView->setViewScale(scale);
        window->contentView()->addSubview(documentView.get());
        view = ns::dynamicCast<ZNRPageEditorView>(documentView->pageViews().at(0).get());
    }
};
