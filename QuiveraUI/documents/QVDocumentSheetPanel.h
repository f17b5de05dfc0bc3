#pragma once
// A sheet of a document window whose controls come from its nib.
#include "QVKApplication/windows/KLTNibWindow.h"

class NS_EXPORT QVDocumentSheetPanel : public KLTNibWindow {
    NS_OBJECT(QVDocumentSheetPanel, KLTNibWindow)
    static void describeClass(ns::ClassBuilder<QVDocumentSheetPanel>&) {}

protected:
    QVDocumentSheetPanel() = default;
};
