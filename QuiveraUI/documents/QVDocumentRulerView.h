#pragma once
// The rulers of a document window, in the document's measurement unit.
#include "appkit/ScrollView.h"

class NS_EXPORT QVDocumentRulerView : public ns::RulerView {
    NS_OBJECT(QVDocumentRulerView, ns::RulerView)
    static void describeClass(ns::ClassBuilder<QVDocumentRulerView>&) {}

protected:
    QVDocumentRulerView() = default;
    QVDocumentRulerView(ns::ScrollView* scrollView, int orientation) : RulerView(scrollView, orientation) {}
};
