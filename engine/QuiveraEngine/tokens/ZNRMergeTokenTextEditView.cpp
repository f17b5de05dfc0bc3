#include "QuiveraEngine/tokens/ZNRMergeTokenTextEditView.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(ZNRMergeTokenTextEditView)

void ZNRMergeTokenTextEditView::describeClass(ns::ClassBuilder<ZNRMergeTokenTextEditView>&) {}

ns::Ref<ZNRMergeTokenTextEditView> ZNRMergeTokenTextEditView::withFrame(ns::Rect frame) {
    auto view = ns::make<ZNRMergeTokenTextEditView>(frame);
    view->standardConfiguration();
    return view;
}

void ZNRMergeTokenTextEditView::standardConfiguration() {
    ZNRMergeTokenTextView::standardConfiguration();
    setFieldEditor(true);
}

const ns::Method* ZNRMergeTokenTextEditView::groupEntry(ns::SEL selector) const {
    const ns::Method* own = isa()->instanceMethodForSelector(selector);
    const ns::Method* inherited = ZNRMergeTokenTextView::classObject()->instanceMethodForSelector(selector);
    return own != inherited ? own : nullptr;
}

bool ZNRMergeTokenTextEditView::doDeletionWarningIfNecessaryForTokens(
    const std::vector<ns::Ref<ZNRMergeToken>>& tokens) {
    if (!groupEntry("_doDeletionWarningIfNecessaryForTokens:"))
        return ZNRMergeTokenTextView::doDeletionWarningIfNecessaryForTokens(tokens);
    auto array = ns::make<ns::MutableArray>();
    for (const auto& token : tokens)
        array->addObject(token.get());
    return ns::fromObject<bool>(
        performSelector("_doDeletionWarningIfNecessaryForTokens:", array.get()).get());
}

std::vector<std::string> ZNRMergeTokenTextEditView::readablePasteboardTypes() const {
    if (!groupEntry("readablePasteboardTypes")) return ZNRMergeTokenTextView::readablePasteboardTypes();
    auto* self = const_cast<ZNRMergeTokenTextEditView*>(this);
    return ns::stringsOf(ns::dynamicCast<ns::Array>(self->performSelector("readablePasteboardTypes").get()));
}

bool ZNRMergeTokenTextEditView::readSelectionFromPasteboard(ns::Object* pasteboard, const std::string& type) {
    if (!groupEntry("readSelectionFromPasteboard:type:"))
        return ZNRMergeTokenTextView::readSelectionFromPasteboard(pasteboard, type);
    return ns::fromObject<bool>(
        performSelector("readSelectionFromPasteboard:type:", pasteboard, ns::String::with(type).get()).get());
}
