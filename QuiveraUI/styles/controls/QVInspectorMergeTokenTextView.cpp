/*
 * Shows one merge token as styled text and replaces it when another is dropped. During a drag, the
 * update step lights the focus frame, the prepare step checks the token again, the perform step
 * merely agrees, and the conclude step stores the token, tells the delegate and puts the frame
 * out. The token is kept as an attribute of the text itself, with no separate field, so reading it
 * back means asking the first character. Both ways of setting the text here reapply the font and
 * centring before the edit ends.
 */
#include "QuiveraUI/styles/controls/QVInspectorMergeTokenTextView.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenLayoutManager.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "appkit/AttributeNames.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/DragOperation.h"
#include "appkit/MutableParagraphStyle.h"
#include "appkit/Pasteboard.h"
#include "appkit/TextContainer.h"
#include "appkit/TextStorage.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(QVInspectorMergeTokenTextView)

using namespace ns;

void QVInspectorMergeTokenTextView::describeClass(ClassBuilder<QVInspectorMergeTokenTextView>& b) {
    NS_METHODS(b, standardConfiguration, mergeTokenFont, updateDragTypeRegistration, draggingEntered,
               draggingUpdated, draggingExited, prepareForDragOperation, performDragOperation, concludeDragOperation,
               setAttributedString, mergeToken, setMergeToken)
        .classMethod("additionalDragTypes",
                     +[] { return Array::withStrings(QVInspectorMergeTokenTextView::additionalDragTypes()); })
        NS_PROPERTIES((dragDelegate, setDragDelegate), (showDragAcceptable, setShowDragAcceptable));
}

namespace {

Range wholeTokenWellText(const TextStorage* storage) { return Range{0, static_cast<unsigned>(storage->length())}; }

} // namespace

Ref<QVInspectorMergeTokenTextView> QVInspectorMergeTokenTextView::withFrame(Rect frame) {
    auto view = make<QVInspectorMergeTokenTextView>(frame);
    // Called after construction because it is virtual: a call from a base constructor would not
    // reach this class's version.
    view->standardConfiguration();
    return view;
}

void QVInspectorMergeTokenTextView::standardConfiguration() {
    auto manager = make<ZNRMergeTokenLayoutManager>();
    manager->setBackgroundLayoutEnabled(true);
    manager->setUsesScreenFonts(false);
    replaceLayoutManager(manager.get());
    setVerticallyResizable(false);
    // The container follows the view in both directions and the view does not grow, so the text is
    // laid out within the well's own size.
    textContainer()->setWidthTracksTextView(true);
    textContainer()->setHeightTracksTextView(true);
    setDrawsBackground(false);
    setRichText(true);
    setUsesFontPanel(true);
    setFieldEditor(false);
    // On a newly made, empty view this range is {0, 0}; applyTokenStyle centres the text again
    // whenever it is replaced.
    setAlignment(TextAlignment::Center, wholeTokenWellText(textStorage()));
    setEditable(false);
    setSelectable(false);
    updateDragTypeRegistration();
}

Ref<Font> QVInspectorMergeTokenTextView::mergeTokenFont() { return Font::systemFontOfSize(12.0f); }

const std::vector<std::string>& QVInspectorMergeTokenTextView::additionalDragTypes() {
    // Built on the first call and kept from then on, so the returned reference stays valid.
    static const std::vector<std::string> types{QuiveraEngineMergeTokenPasteboardType};
    return types;
}

void QVInspectorMergeTokenTextView::updateDragTypeRegistration() {
    // Clears earlier registrations first, so that the types listed here are the ones left.
    unregisterDraggedTypes();
    registerForDraggedTypes(additionalDragTypes());
}

void QVInspectorMergeTokenTextView::setShowDragAcceptable(bool flag) {
    // Drag updates call this repeatedly, so an unchanged flag must not cause another redraw.
    if (flag == showDragAcceptable_) return;
    showDragAcceptable_ = flag;
    setNeedsDisplay(true);
}

bool QVInspectorMergeTokenTextView::isMergeTokenDrag(DraggingInfo* info) const {
    Pasteboard* pasteboard = info ? info->draggingPasteboard() : nullptr;
    // Asks for the token itself, where tokenWellDragHoldsToken below compares only the type. A
    // pasteboard that names the type but yields no token is therefore refused.
    return pasteboard && ZNRMergeToken::mergeTokenFromPasteboard(pasteboard);
}

unsigned QVInspectorMergeTokenTextView::draggingUpdated(DraggingInfo* info) {
    if (!isMergeTokenDrag(info)) return DragOperationNone;
    setShowDragAcceptable(true);
    return DragOperationGeneric;
}

void QVInspectorMergeTokenTextView::draggingExited(DraggingInfo*) { setShowDragAcceptable(false); }

bool QVInspectorMergeTokenTextView::prepareForDragOperation(DraggingInfo* info) { return isMergeTokenDrag(info); }

namespace {

bool tokenWellDragHoldsToken(DraggingInfo* info) {
    Pasteboard* pasteboard = info ? info->draggingPasteboard() : nullptr;
    return pasteboard &&
           pasteboard->availableTypeFromArray(QVInspectorMergeTokenTextView::additionalDragTypes()) ==
               QuiveraEngineMergeTokenPasteboardType;
}

} // namespace

bool QVInspectorMergeTokenTextView::performDragOperation(DraggingInfo* info) {
    // Agreeing is enough here, since the text changes in concludeDragOperation. Other drags are
    // left to the base class.
    if (tokenWellDragHoldsToken(info)) return true;
    return ZNRMergeTokenTextView::performDragOperation(info);
}

void QVInspectorMergeTokenTextView::concludeDragOperation(DraggingInfo* info) {
    if (!tokenWellDragHoldsToken(info)) return ZNRMergeTokenTextView::concludeDragOperation(info);
    Ref<ZNRMergeToken> token = ZNRMergeToken::mergeTokenFromPasteboard(info->draggingPasteboard());
    // The type may be present though no token can be read; the well then keeps its text and only
    // the frame goes out.
    if (token) {
        // Stored before the delegate is told, so that a delegate asking for mergeToken() gets the
        // new one. The delegate is held weakly and may be gone, and it need not implement the
        // message.
        setMergeToken(token.get());
        static const SEL received("mergeTokenTextViewDidReceiveMergeToken:");
        if (Object* listener = dragDelegate_.get(); listener && listener->respondsToSelector(received))
            listener->performSelector(received, this);
    }
    setShowDragAcceptable(false);
}

void QVInspectorMergeTokenTextView::drawRect(Rect rect) {
    ZNRMergeTokenTextView::drawRect(rect);
    if (!showDragAcceptable_) return;
    Color::keyboardFocusIndicatorColor()->set();
    // Inset by 1 and 2 points wide, the line fills exactly the outer 2 points of the bounds.
    Ref<BezierPath> frame = BezierPath::bezierPathWithRect(InsetRect(bounds(), 1.0f, 1.0f));
    frame->setLineWidth(2.0f);
    frame->stroke();
}

void QVInspectorMergeTokenTextView::applyTokenStyle() {
    TextStorage* storage = textStorage();
    Range all = wholeTokenWellText(storage);
    storage->addAttribute(NSFontAttributeName, mergeTokenFont().get(), all);
    Ref<MutableParagraphStyle> centred = make<MutableParagraphStyle>();
    centred->setAlignment(TextAlignment::Center);
    storage->addAttribute(NSParagraphStyleAttributeName, centred.get(), all);
}

void QVInspectorMergeTokenTextView::setAttributedString(const AttributedString* text) {
    TextStorage* storage = textStorage();
    // Groups the replacement and the styling into one edit, so that layout sees only the finished
    // text.
    storage->beginEditing();
    storage->setAttributedString(text);
    applyTokenStyle();
    storage->endEditing();
}

ZNRMergeToken* QVInspectorMergeTokenTextView::mergeToken() const {
    TextStorage* storage = textStorage();
    // An empty storage has no character 0 to ask for an attribute.
    if (storage->length() == 0) return nullptr;
    return dynamicCast<ZNRMergeToken>(storage->attributeAtIndex(KLTMergeTokenAttributeName, 0));
}

void QVInspectorMergeTokenTextView::setMergeToken(ZNRMergeToken* token) {
    TextStorage* storage = textStorage();
    storage->beginEditing();
    if (token) {
        // A token named City gives " <<City>> ", 10 characters. The attribute's range is taken
        // from the storage after the replacement, so it covers all ten, outer spaces included.
        std::string text = " <<" + token->displayName() + ">> ";
        storage->replaceCharactersInRange(wholeTokenWellText(storage), text);
        storage->addAttribute(KLTMergeTokenAttributeName, token, wholeTokenWellText(storage));
    } else {
        // Removed while there are still characters to carry it; once the text is emptied the range
        // would be {0, 0}.
        storage->removeAttribute(KLTMergeTokenAttributeName, wholeTokenWellText(storage));
        storage->replaceCharactersInRange(wholeTokenWellText(storage), "");
    }
    applyTokenStyle();
    storage->endEditing();
}
