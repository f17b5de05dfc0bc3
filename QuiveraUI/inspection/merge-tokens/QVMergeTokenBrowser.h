#pragma once
// The browser of a simple merge-token source's page: the base frameworks'
// browser, whose cells drag out by themselves. It searches its own tokens:
// the find panel opened from it (the palette's Find) finds a token by its
// name, and Find Next and Previous go on from the selected token.
#include "QVKApplication/dragging/KLTCustomBrowser.h"

class NS_EXPORT QVMergeTokenBrowser : public KLTCustomBrowser {
    NS_OBJECT(QVMergeTokenBrowser, KLTCustomBrowser)
    static void describeClass(ns::ClassBuilder<QVMergeTokenBrowser>& b);

    void orderFrontFindPanel(ns::Object* sender);
    void performFindPanelAction(ns::Object* sender);
    // Selects the next (options: KLTBackwardsSearch, previous) row of column
    // zero whose title holds the string, wrapping; answers whether one did.
    bool findStringWithOptions(ns::Object* string, ns::Object* options);

protected:
    QVMergeTokenBrowser() : QVMergeTokenBrowser(ns::Rect{}) {}
    // Its columns are token matrices, which leave the keyboard to the document.
    explicit QVMergeTokenBrowser(ns::Rect frame);
};
