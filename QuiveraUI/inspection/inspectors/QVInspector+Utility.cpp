// Helpers of inspectors that edit text: the alignment and vertical position
// button matrices, the alignment of a text's paragraphs, and observing the
// merge-token text views.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"

#include "QuiveraUI/Support/QVLocalizedString.h"

#include "QVKFoundation/appkit/AttributedString+KLTGathering.h"
#include "appkit/Application.h"
#include "appkit/AttributeNames.h"
#include "appkit/ButtonCell.h"
#include "appkit/Color.h"
#include "appkit/Event.h"
#include "appkit/Image.h"
#include "appkit/Matrix.h"
#include "appkit/ParagraphStyle.h"
#include "appkit/TextStorage.h"
#include "appkit/TextView.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Log.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Set.h"

using namespace ns;

namespace {

// Shared by the alignment and position matrices. A null matrix, or a tag without a button cell in
// it, is passed over, so a nib may leave out some of the buttons.
void styleMatrixCell(Matrix* matrix, long tag, Image* image, const std::string& toolTip) {
    auto* cell = dynamicCast<ButtonCell>(matrix ? matrix->cellWithTag(tag) : nullptr);
    if (!cell) return;
    cell->setImage(image);
    cell->setImagePosition(ImageOnly);
    cell->setButtonType(OnOffButton);
    cell->setBezelStyle(AppKitVersionNumber >= 823.0 ? SmallSquareBezelStyle : RegularSquareBezelStyle);
    // Tool tips belong to the matrix, not to the cell, hence the call on matrix with the cell as
    // argument.
    matrix->setToolTipForCell(toolTip, cell);
}

// Callers check matrix for null first, since it is used here without a test.
void prepareMatrix(QVInspector* inspector, Matrix* matrix, SEL action) {
    matrix->setTarget(inspector);
    matrix->setAction(action);
    // Must come before deselectAllCells: a radio matrix that forbids an empty selection ignores
    // that call. updateTextAlignmentMatrix relies on the same setting to show mixed alignment as
    // no button pressed.
    matrix->setAllowsEmptySelection(true);
    matrix->deselectAllCells();
}

// Observes `name` with `selector` when the inspector answers it, else says why not.
void observeMergeTokenTextViews(QVInspector* inspector, const char* selector, const char* name) {
    // The base class does not register these two selectors itself, so a subclass that wants the
    // notifications has to add them to its own class description.
    if (!inspector->respondsToSelector(SEL(selector))) {
        Log("Invalid use of %@ because %@ doesn't respond to %@", "addMergeTokenTextViewObserver",
            inspector->className(), selector);
        return;
    }
    // The null object means that notifications from every text view arrive, so the handler has to
    // find out which view sent one.
    NotificationCenter::defaultCenter()->addObserver(inspector, SEL(selector), name, nullptr);
}

} // namespace

void QVInspector::addMergeTokenTextViewObserver() {
    observeMergeTokenTextViews(this, "mergeTokenTextViewDidChangeSelection:", NSTextViewDidChangeSelectionNotification);
    observeMergeTokenTextViews(this, "mergeTokenTextViewDidChangeTypingAttributes:",
                               NSTextViewDidChangeTypingAttributesNotification);
}

// Undoes addMergeTokenTextViewObserver by notification name. Since the object is null, it also
// drops registrations this inspector made for those two names on particular text views.
void QVInspector::removeMergeTokenTextViewObserver() {
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->removeObserver(this, NSTextViewDidChangeSelectionNotification, nullptr);
    center->removeObserver(this, NSTextViewDidChangeTypingAttributesNotification, nullptr);
}

void QVInspector::configureTextAlignmentMatrixCell(Matrix* matrix, long tag, const std::string& imageName,
                                                   const std::string& toolTip) {
    styleMatrixCell(matrix, tag, Image::imageNamed(imageName), toolTip);
}

// The cells are found by tag, so the nib's tags must equal the alignment constants. Their order in
// the matrix does not matter. All buttons start unpressed until updateTextAlignmentMatrix is
// called.
void QVInspector::configureTextAlignmentMatrix(Matrix* matrix, SEL action) {
    if (!matrix) return;
    prepareMatrix(this, matrix, action);
    configureTextAlignmentMatrixCell(matrix, QVLeftTextAlignment, "NSTextRulerAlignLeft",
                                     QVLocalizedString("Align Left", "Inspectors"));
    configureTextAlignmentMatrixCell(matrix, QVCenterTextAlignment, "NSTextRulerAlignCentered",
                                     QVLocalizedString("Center", "Inspectors"));
    configureTextAlignmentMatrixCell(matrix, QVJustifiedTextAlignment, "NSTextRulerAlignJustified",
                                     QVLocalizedString("Justify", "Inspectors"));
    configureTextAlignmentMatrixCell(matrix, QVRightTextAlignment, "NSTextRulerAlignRight",
                                     QVLocalizedString("Align Right", "Inspectors"));
}

// Reads the alignment the user has just chosen, using the event being handled to see the modifier
// keys. It is therefore meant to be called from within the matrix's action.
long QVInspector::effectiveTextAlignmentFromMatrix(Matrix* matrix) const {
    Cell* cell = matrix ? matrix->selectedCell() : nullptr;
    // No selected cell reads as tag 0.
    long tag = cell ? cell->tag() : 0;
    Application* app = Application::existing();
    Event* event = app ? app->currentEvent() : nullptr;
    unsigned modifiers = event ? event->modifierFlags() & (ShiftKeyMask | AlternateKeyMask | CommandKeyMask) : 0;
    // Option must be the only one of the three masked keys held: Option alone on a tag below
    // QVCenterTextAlignment gives natural alignment, while Option with Shift gives the plain tag.
    if (modifiers == AlternateKeyMask && tag < QVCenterTextAlignment) return QVNaturalTextAlignment;
    return tag;
}

// Reduces the paragraph styles in the range to one alignment. Left, left, right gives
// QVMixedTextAlignment at the third style, while left, left gives left. With no style found the
// answer is QVLeftTextAlignment.
long QVInspector::textAlignmentFromAttributedString(const AttributedString* text, Range range,
                                                    const Dictionary* typingAttributes) {
    Ref<MutableSet> styles = make<MutableSet>();
    if (range.length > 0) {
        // A selection is judged by the text alone, even when typing attributes are given.
        if (text) KLTGatherParagraphStylesInto(text, styles.get(), range);
    } else if (typingAttributes) {
        // An insertion point covers no characters, so the style that the next typed text would get
        // stands in for it.
        if (Object* style = typingAttributes->objectForKey(NSParagraphStyleAttributeName)) styles->addObject(style);
    }
    long first = QVLeftTextAlignment;
    // Needed because first already holds left as its default: without the flag, a range that is
    // right aligned throughout would compare unequal to it and count as mixed.
    bool seen = false;
    for (const Ref<Object>& object : *styles) {
        auto* style = dynamicCast<ParagraphStyle>(object.get());
        if (!style) continue;
        long alignment = static_cast<long>(style->alignment());
        if (!seen) {
            first = alignment;
            seen = true;
        } else if (alignment != first) {
            return QVMixedTextAlignment;
        }
    }
    return first;
}

// Passes the selection and the typing attributes together, so an insertion point and a selected
// range both get an answer. Without a text view the result is left.
long QVInspector::textAlignmentFromFieldEditor(TextView* textView) const {
    if (!textView) return QVLeftTextAlignment;
    return textAlignmentFromAttributedString(textView->textStorage(), textView->selectedRange(),
                                             textView->typingAttributes());
}

void QVInspector::updateTextAlignmentMatrix(Matrix* matrix, long alignment) {
    if (!matrix) return;
    if (alignment == QVMixedTextAlignment)
        matrix->deselectAllCells();
    else
        matrix->selectCellWithTag(alignment == QVNaturalTextAlignment ? QVLeftTextAlignment : alignment);
}

void QVInspector::configureTextPositionMatrixCell(Matrix* matrix, long tag, const std::string& imageName,
                                                  Bundle* bundle, const std::string& toolTip) {
    // Without a bundle the image is null, yet the cell still receives its style and tool tip.
    Ref<Image> image = bundle ? Image::imageNamedInBundle(imageName, bundle) : nullptr;
    styleMatrixCell(matrix, tag, image.get(), toolTip);
}

void QVInspector::configureTextPositionMatrix(Matrix* matrix, SEL action) {
    if (!matrix) return;
    prepareMatrix(this, matrix, action);
    // The images are looked up in the bundle of QVInspector itself, not that of the subclass at
    // hand, so a pane from another bundle gets the same icons.
    Bundle* framework = Bundle::bundleForClass(classObject());
    // Tags 0, 1 and 2 stand for top, center and bottom, and the cells in the nib must carry them.
    configureTextPositionMatrixCell(matrix, 0, "TextPositionTop", framework,
                                    QVLocalizedString("Position Top", "Inspectors"));
    configureTextPositionMatrixCell(matrix, 1, "TextPositionCenter", framework,
                                    QVLocalizedString("Position Center", "Inspectors"));
    configureTextPositionMatrixCell(matrix, 2, "TextPositionBottom", framework,
                                    QVLocalizedString("Position Bottom", "Inspectors"));
}
