#pragma once
// The browser of a simple merge-token source's page: the base frameworks'
// browser, whose cells drag out by themselves.
#include "QVKApplication/dragging/KLTCustomBrowser.h"

class NS_EXPORT QVMergeTokenBrowser : public KLTCustomBrowser {
    NS_OBJECT(QVMergeTokenBrowser, KLTCustomBrowser)
    static void describeClass(ns::ClassBuilder<QVMergeTokenBrowser>& b);

protected:
    QVMergeTokenBrowser() = default;
    explicit QVMergeTokenBrowser(ns::Rect frame) : KLTCustomBrowser(frame) {}
};
