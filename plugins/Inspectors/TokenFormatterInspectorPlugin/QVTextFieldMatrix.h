#pragma once
// A column of labelled text fields edited as one group. Each field keeps its
// own target and action; the matrix's delegate is the delegate of every field
// it holds, so leaving any of them with Tab commits through that delegate.
#include "appkit/TextField.h"
#include "appkit/View.h"
#include "foundation/runtime/Weak.h"

#include <vector>

class QVTextFieldMatrix : public ns::View {
    NS_OBJECT(QVTextFieldMatrix, ns::View)
    static void describeClass(ns::ClassBuilder<QVTextFieldMatrix>& b);

    // Adds the field (and makes it a subview); it takes the matrix's delegate.
    void addField(ns::TextField* field);
    const std::vector<ns::Ref<ns::TextField>>& fields() const { return fields_; }
    // The field of the row, top first; nil past the last.
    ns::TextField* fieldAtRow(long row) const;
    long numberOfRows() const { return long(fields_.size()); }

    ns::Object* delegate() const { return delegate_.get(); }
    void setDelegate(ns::Object* delegate);

protected:
    QVTextFieldMatrix() = default;
    explicit QVTextFieldMatrix(ns::Rect frame) : View(frame) {}

private:
    std::vector<ns::Ref<ns::TextField>> fields_;
    ns::Weak<ns::Object> delegate_;
};
