/*
 * Sets up the token text view as a field editor, building on the configuration it inherits.
 */
#include "QuiveraEngine/tokens/ZNRMergeTokenTextEditView.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRMergeTokenTextEditView)

void ZNRMergeTokenTextEditView::describeClass(ns::ClassBuilder<ZNRMergeTokenTextEditView>&) {}

ns::Ref<ZNRMergeTokenTextEditView> ZNRMergeTokenTextEditView::withFrame(ns::Rect frame) {
    auto view = ns::make<ZNRMergeTokenTextEditView>(frame);
    view->standardConfiguration();
    return view;
}

void ZNRMergeTokenTextEditView::standardConfiguration() {
    ZNRMergeTokenTextView::standardConfiguration();
    // Has to follow the inherited configuration, which turns the field editor off.
    setFieldEditor(true);
}
