/*
 * Turns dragged text into an attributed string and puts it on the page. performDragOperation reads
 * the pasteboard according to the offered type, then takes one of two paths:
 * updateGraphicsWithAttributedString when text graphics lie under the pointer,
 * createNewGraphicAtLocation when none do. Both paths end by naming the undo action. In a drop,
 * the wrapping repair is applied to the binary attributed form alone, and document attributes come
 * from RTF alone.
 */
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerString.h"

#include "QuiveraUI/documents/page-editor/QVDragHandlerSupport.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "QVKBasicApplication/AttributedString+KLTPasteboard.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "appkit/DraggingInfo.h"
#include "foundation/runloop/UndoManager.h"
#include "appkit/Font.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/MutableParagraphStyle.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/RichTextReaders.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Value.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

NS_DEFINE_CLASS(QVDragHandlerString)

using namespace ns;

void QVDragHandlerString::describeClass(ClassBuilder<QVDragHandlerString>& b) {
    b.initialize(+[] { classObject()->setVersion(1); });
    b.method("createNewGraphicAtLocation:withAttributedString:documentAttributes:inPageView:",
             &QVDragHandlerString::createNewGraphicAtLocation)
        .method("updateGraphics:withAttributedString:pageView:", &QVDragHandlerString::updateGraphicsWithAttributedString)
        .classMethod("_fixParagraphWrappingForAttributedString:",
                     &QVDragHandlerString::_fixParagraphWrappingForAttributedString);
}

// performDragOperation has a branch for each of the three types added here. A further type without
// a branch of its own would fall into the last one and be read as a plain string.
QVDragHandlerString::QVDragHandlerString()
    : QVDragOperationHandler(
          {.name = "String handler", .priority = 200, .validDuringGraphicEditing = false}) {
    addPasteboardType(KLTAttributedStringBinaryEncodingPasteboardType);
    addPasteboardType(NSRTFPboardType);
    addPasteboardType(NSStringPboardType);
}

DragOperation QVDragHandlerString::draggingUpdated(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView* pageView, Point location) {
    // The layer is asked about ZNRPlainRectangle because that is the class
    // createNewGraphicAtLocation adds; the test applies even when the pointer is over an existing
    // text graphic.
    if (!QVSelectedLayerAcceptsGraphicsOfClass(pageView, ZNRPlainRectangle::classObject()) ||
        !QVLocationIsInsideKeyGraphic(pageView, location) || offeredType(info).empty())
        return DragOperationNone;
    return QVHighlightTargetsOrKeyGraphic(this, targetTextGraphicsAtLocation(location, pageView), pageView,
                                          DragOperationCopy);
}

// Reads the text completely before touching the page, so a pasteboard that yields nothing returns
// false and leaves the page as it was.
bool QVDragHandlerString::performDragOperation(DraggingInfo* info, ZNRDocument* document, ZNRPageEditorView* pageView) {
    const std::string type = offeredType(info);
    if (!pageView || type.empty()) return false;
    Pasteboard* pasteboard = info->draggingPasteboard();
    Ref<AttributedString> text;
    Ref<Dictionary> documentAttributes;
    if (type == KLTAttributedStringBinaryEncodingPasteboardType) {
        if (Ref<AttributedString> read = KLTAttributedStringFromPasteboard(pasteboard))
            text = _fixParagraphWrappingForAttributedString(read.get());
    } else if (type == NSRTFPboardType) {
        // This is the one branch that can fill documentAttributes. After the others it stays null,
        // and a new box is then sized from its text.
        if (Ref<Data> data = pasteboard->dataForType(type))
            text = attributedStringFromRTF({reinterpret_cast<const char*>(data->bytes()), data->length()},
                                           &documentAttributes);
    } else if (Ref<String> plain = pasteboard->stringForType(type)) {
        // A plain string carries no font, so it is given the default font of graphics; without it
        // the text would be laid out in the text system's own fallback font.
        Ref<MutableDictionary> attributes = make<MutableDictionary>();
        attributes->setObjectForKey(metaclassCast<ZNRGraphic>(ZNRGraphic::classObject())->defaultFont().get(),
                                    NSFontAttributeName);
        text = AttributedString::with(plain->string(), attributes.get());
    }
    if (!text) return false;
    // Targets are looked up at the pointer, whereas a new box is placed by the dragged image's
    // location, so the two points can differ.
    ZNRGraphicList targets = targetTextGraphicsAtLocation(QVDraggingLocationInView(info, pageView), pageView);
    if (!targets.empty()) {
        updateGraphicsWithAttributedString(targets, text.get(), pageView);
        if (document) document->postDidChangeSelectionNotificationWithUserInfo(nullptr);
    } else {
        createNewGraphicAtLocation(QVDraggedImageLocationInView(info, pageView), text.get(), documentAttributes.get(),
                                   pageView);
    }
    return true;
}

// Graphics that do not respond to setAttributedString: are passed over without an error, but the
// whole list still goes into naming the undo action. The page view must not be null.
void QVDragHandlerString::updateGraphicsWithAttributedString(const ZNRGraphicList& graphics, AttributedString* text,
                                                             ZNRPageView* pageView) {
    for (const auto& graphic : graphics)
        if (graphic->respondsToSelector("setAttributedString:")) graphic->performSelector("setAttributedString:", text);
    QVNameDropAction(pageView->undoManager(), "drop text on %@", "drop text on graphics", graphics);
}

void QVDragHandlerString::createNewGraphicAtLocation(Point location, AttributedString* text,
                                                     Dictionary* documentAttributes, ZNRPageView* pageView) {
    Ref<ZNRPlainRectangle> rectangle = ZNRPlainRectangle::rectangleWithStyles({}, nullptr);
    // Measured before the new rectangle is added and selected, so the limit comes from the graphic
    // that was key when the text was dropped.
    const Size key = QVKeyGraphicBounds(pageView).size;
    rectangle->setAttributedString(text);
    pageView->addGraphic(rectangle.get());
    // The RTF reader gives the paper size as a document attribute.
    auto* paper = documentAttributes ? dynamicCast<Value>(documentAttributes->objectForKey(NSPaperSizeDocumentAttribute))
                                     : nullptr;
    Size size;
    if (paper) {
        const Size paperSize = paper->sizeValue();
        // Each side is limited separately, then rounded up. A paper of 612 by 792 over a key
        // graphic of 500.5 by 700 gives 501 by 700, so rounding can pass the limit by less than
        // one unit.
        size = {std::ceil(std::min(paperSize.width, key.width)), std::ceil(std::min(paperSize.height, key.height))};
    } else {
        // As wide as the text's longest line allows within the key graphic,
        // as tall as its lines then wrap.
        const float width = std::min(text->size().width, key.width);
        // The width is fixed and the height left open, so the result tells how tall the wrapped
        // lines are. Text 900 wide in a key graphic 400 wide is measured at 400; a height of 57.2
        // becomes 58. The key graphic's height sets no limit here.
        const Rect fitted = text->boundingRectWithSize({width, FLT_MAX}, StringDrawingUsesLineFragmentOrigin);
        size = {std::ceil(width), std::ceil(fitted.size.height)};
    }
    rectangle->setBoundsSize(size);
    // The origin is the lower edge, so the height is subtracted to keep the top at the location: a
    // drop at y 700 with height 58 puts the origin at y 642.
    rectangle->setOriginAtLocation({location.x, location.y - size.height}, pageView);
    rectangle->growToGrid();
    // Selected once in place: the selection redraws it where it landed,
    // which the move alone leaves undrawn.
    pageView->setSelectedGraphic(rectangle.get());
    pageView->undoManager()->setActionName(QVDragHandlersString("drop text"));
}

// Walks the text one paragraph-style run at a time and makes a mutable copy at the first run that
// needs changing. The argument itself is never altered, and since only attributes change, ranges
// read from it stay valid for the copy. Null gives null, and empty text comes back as it is.
Ref<AttributedString> QVDragHandlerString::_fixParagraphWrappingForAttributedString(AttributedString* text) {
    if (!text) return nullptr;
    Ref<MutableAttributedString> fixed;
    const auto length = static_cast<unsigned>(text->length());
    for (unsigned index = 0; index < length;) {
        Range range;
        auto* style = dynamicCast<ParagraphStyle>(
            text->attributeAtIndexLongestEffectiveRange(NSParagraphStyleAttributeName, index, &range, {0, length}));
        // A run without a paragraph style is left alone, as the default style already wraps at
        // words.
        if (style && style->lineBreakMode() != LineBreakMode::WordWrapping) {
            if (!fixed) fixed = dynamicCast<MutableAttributedString>(text->mutableCopy());
            // Starts from the run's own style so that alignment, indents and spacing survive, and
            // only the line break mode is replaced.
            Ref<MutableParagraphStyle> wrapping = make<MutableParagraphStyle>();
            wrapping->setParagraphStyle(style);
            wrapping->setLineBreakMode(LineBreakMode::WordWrapping);
            fixed->addAttribute(NSParagraphStyleAttributeName, wrapping.get(), range);
        }
        // Moves to the end of the run, but by at least one character so that the loop must finish:
        // a run at 5 of length 7 leads to 12, an empty range at 5 to 6.
        index = std::max(range.location + range.length, index + 1);
    }
    return fixed ? Ref<AttributedString>(fixed) : Ref<AttributedString>(text);
}
