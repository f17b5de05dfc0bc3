/*
 * Keeps text fields in the order they were added and gives them one delegate, which reaches
 * present fields through setDelegate and later ones through addField.
 */
#include "QVTextFieldMatrix.h"

#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

NS_DEFINE_CLASS(QVTextFieldMatrix)

void QVTextFieldMatrix::describeClass(ClassBuilder<QVTextFieldMatrix>& b) {
    NS_METHODS(b, fieldAtRow, numberOfRows)
        .property("delegate", &QVTextFieldMatrix::delegate, &QVTextFieldMatrix::setDelegate);
}

void QVTextFieldMatrix::addField(TextField* field) {
    if (!field) return;
    fields_.emplace_back(field);
    if (field->superview() != this) addSubview(field);
    field->setDelegate(delegate_.get());
}

TextField* QVTextFieldMatrix::fieldAtRow(long row) const {
    // The test for negative rows comes before the unsigned cast. With two fields, rows -1 and 2
    // give nullptr.
    return row >= 0 && row < numberOfRows() ? fields_[std::size_t(row)].get() : nullptr;
}

void QVTextFieldMatrix::setDelegate(Object* delegate) {
    delegate_ = delegate;
    for (const Ref<TextField>& field : fields_) field->setDelegate(delegate);
}
