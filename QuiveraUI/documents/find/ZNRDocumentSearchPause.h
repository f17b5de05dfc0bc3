#pragma once
// For the length of a search's walk: moving the selection to look is not an
// edit, so nothing goes on the document's undo stack, and the page's views
// and inspectors hear one selection change at the end rather than one for
// every graphic the walk passes.
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

class ZNRDocumentSearchPause {
public:
    ZNRDocumentSearchPause(ZNRDocument* document, ZNRPage* page)
        : document_(document), page_(page), undo_(document ? document->undoManager() : nullptr),
          posted_(document && document->postsSelectionNotifications()),
          selection_(page ? page->selectedGraphics() : ZNRGraphicList{}),
          key_(page ? page->keyGraphic() : nullptr) {
        if (undo_) undo_->disableUndoRegistration();
        if (document_) document_->setPostsSelectionNotifications(false);
    }
    ~ZNRDocumentSearchPause() {
        if (undo_) undo_->enableUndoRegistration();
        if (!document_) return;
        document_->setPostsSelectionNotifications(posted_);
        if (!posted_ || !page_ ||
            (page_->selectedGraphics() == selection_ && page_->keyGraphic() == key_.get()))
            return;
        ns::Ref<ns::MutableDictionary> info = ns::make<ns::MutableDictionary>();
        info->setObjectForKey(page_.get(), ZNRDocumentSelectedPageKey);
        info->setObjectForKey(ns::Array::with(page_->selectedGraphics()).get(),
                              ZNRDocumentSelectedGraphicsKey);
        document_->postDidChangeSelectionNotificationWithUserInfo(info.get());
    }
    ZNRDocumentSearchPause(const ZNRDocumentSearchPause&) = delete;
    ZNRDocumentSearchPause& operator=(const ZNRDocumentSearchPause&) = delete;

private:
    ns::Ref<ZNRDocument> document_;
    ns::Ref<ZNRPage> page_;
    ns::UndoManager* undo_;
    bool posted_;
    ZNRGraphicList selection_;
    ns::Ref<ZNRGraphic> key_;
};
