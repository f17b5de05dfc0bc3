#include "QuiveraEngine/graphics/ZNRShape.h"

#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/AttributedString.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/MutableParagraphStyle.h"
#include "appkit/Shadow.h"
#include "appkit/TextContainer.h"
#include "appkit/TextStorage.h"
#include "appkit/TextView.h"
#include "foundation/archives/Coder.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"
#include "foundation/values/Set.h"

NS_DEFINE_CLASS(ZNRShape)

void ZNRShape::describeClass(ns::ClassBuilder<ZNRShape>& b) {
    NS_METHODS(b, setFont, setTextColor, setTextBackgroundColor, setEditedAttributedString, isEditingText, beginEditingTextAtLocation, updateFieldEditorFrameOrigin,
               endEditingText, fieldEditor, textBounds)
        NS_PROPERTIES((attributedString, setAttributedString), (textPosition, setTextPosition),
                      (shouldShapeText, setShouldShapeText), (textAlignment, setTextAlignment))
        .method("configureFieldEditor:maxSizeLimit:", &ZNRShape::configureFieldEditor);
}

ZNRShape::ZNRShape(const ZNRShape& other)
    : ZNRGraphic(other), textPosition_(other.textPosition_), shouldShapeText_(other.shouldShapeText_) {
    if (other.text_) text_ = ns::dynamicCast<ns::AttributedString>(other.text_->copy());
}

ZNRShape::TextState& ZNRShape::textState() const {
    if (!textState_) textState_ = std::make_unique<TextState>();
    return *textState_;
}

// ---- text

void ZNRShape::setAttributedString(ns::AttributedString* text) {
    ns::Ref<ns::AttributedString> copy;
    if (text) copy = ns::dynamicCast<ns::AttributedString>(text->copy());
    if (copy.get() == text_.get() || (copy && text_ && copy->isEqual(text_.get()))) return;
    ns::Ref<ns::AttributedString> old = text_;
    registerUndo([this, old] { setAttributedString(old.get()); });
    // The old text is wiped and the new one drawn, an undo's included.
    setNeedsDisplay();
    text_ = copy;
    textDidChange();
    setPathIsInvalid(true);
    setNeedsDisplay();
}

void ZNRShape::replaceText(ns::Ref<ns::AttributedString> text) {
    ns::Ref<ns::AttributedString> old = text_;
    registerUndo([this, old] { replaceText(old); });
    setNeedsDisplay();
    text_ = std::move(text);
    textDidChange();
    setPathIsInvalid(true);
    setNeedsDisplay();
}

ns::Ref<ns::Array> ZNRShape::mergeTokens() const {
    auto tokens = ns::make<ns::MutableArray>();
    if (!text_) return tokens;
    for (const auto& run : text_->attributeRuns()) {
        ns::Object* token = run.attributes ? run.attributes->objectForKey(KLTMergeTokenAttributeName) : nullptr;
        if (token && tokens->indexOfObjectIdenticalTo(token) == ns::NotFound) tokens->addObject(token);
    }
    return tokens;
}

namespace {

// The runs of `text` showing `token`: those holding the very token, else those holding an equal one.
std::vector<ns::Range> shapeTokenRuns(const ns::AttributedString* text, ZNRMergeToken* token) {
    const auto runs = text->attributeRuns();
    std::vector<ns::Range> found;
    for (bool identical : {true, false}) {
        for (const auto& run : runs) {
            ns::Object* shown = run.attributes ? run.attributes->objectForKey(KLTMergeTokenAttributeName) : nullptr;
            if (shown && (identical ? shown == token : shown->isEqual(token))) found.push_back(run.range);
        }
        if (!found.empty()) break;
    }
    return found;
}

// Whether the two texts' token runs hold the very same tokens, run by run.
bool shapeSameTokens(const ns::AttributedString* one, const ns::AttributedString* other) {
    const auto runs = one->attributeRuns(), others = other->attributeRuns();
    if (runs.size() != others.size()) return false;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        ns::Object* token = runs[i].attributes ? runs[i].attributes->objectForKey(KLTMergeTokenAttributeName) : nullptr;
        ns::Object* same = others[i].attributes ? others[i].attributes->objectForKey(KLTMergeTokenAttributeName) : nullptr;
        if (token != same) return false;
    }
    return true;
}

} // namespace

bool ZNRShape::replaceMergeToken(ZNRMergeToken* token, ZNRMergeToken* replacement) {
    if (!token || !replacement) return false;
    if (ns::TextView* editor = editingText_ ? textState().fieldEditor.get() : nullptr) {
        // The field editor holds the text being edited and gives it back when
        // the editing ends, so the token is replaced there: changed only in the
        // shape's text, it would come back when the editing ends. The change
        // is part of that edit and of its one step.
        ns::TextStorage* storage = editor->textStorage();
        const std::vector<ns::Range> shown = storage ? shapeTokenRuns(storage, token) : std::vector<ns::Range>();
        if (shown.empty()) return false;
        for (ns::Range range : shown) storage->addAttribute(KLTMergeTokenAttributeName, replacement, range);
        setEditedAttributedString(storage);
        setNeedsDisplay();
        return true;
    }
    if (!text_) return false;
    const std::vector<ns::Range> found = shapeTokenRuns(text_.get(), token);
    if (found.empty()) return false;
    auto edited = ns::dynamicCast<ns::MutableAttributedString>(text_->mutableCopy());
    for (ns::Range range : found) edited->addAttribute(KLTMergeTokenAttributeName, replacement, range);
    replaceText(edited);
    return true;
}

void ZNRShape::setEditedAttributedString(ns::AttributedString* text) {
    // The field editor records its own typing; the edit becomes one step of
    // the graphic when it ends.
    text_ = text ? ns::dynamicCast<ns::AttributedString>(text->copy()) : nullptr;
    textDidChange();
}

void ZNRShape::setTextPosition(int position) {
    if (position < ZNRTextPositionTop || position > ZNRTextPositionBottom)
        ns::raise(ns::NSInvalidArgumentException, "setTextPosition: %@ is no text position", position);
    if (position == textPosition_) return;
    int old = textPosition_;
    registerUndo([this, old] { setTextPosition(old); });
    textPosition_ = static_cast<ZNRTextPosition>(position);
    setNeedsDisplay();
    ns::NotificationCenter::defaultCenter()->postNotificationName(ZNRGraphicDidRelocateTextNotification, this);
}

void ZNRShape::setShouldShapeText(bool flag) {
    if (flag == shouldShapeText_ || (flag && !canShapeText())) return;
    registerUndo([this, flag] { setShouldShapeText(!flag); });
    shouldShapeText_ = flag;
    setNeedsDisplay();
}

ns::Rect ZNRShape::textArea() const {
    return textAreaOfBox(bounds());
}

ns::Rect ZNRShape::textAreaOfBox(ns::Rect box) const {
    if (shouldShapeText_) {
        // Inside the outline: the largest upright rectangle an oval holds is
        // its bounds shrunk by 1/sqrt(2); any outline holds at least that.
        const float insetX = box.size.width * (1 - 0.70710678f) / 2;
        const float insetY = box.size.height * (1 - 0.70710678f) / 2;
        box = ns::InsetRect(box, insetX, insetY);
    }
    return box;
}

ns::Rect ZNRShape::textBounds() const { return textBoundsForText(text_.get()); }

ns::Rect ZNRShape::textBoundsForText(const ns::AttributedString* text) const {
    return textBoundsForTextInBox(text, bounds());
}

ns::Rect ZNRShape::textBoundsForTextInBox(const ns::AttributedString* text, ns::Rect outer) const {
    ns::Rect box = textAreaOfBox(outer);
    if (!text) return box;
    // Measured as laid out in the box: a text that wraps takes all its lines,
    // so the in-place editor shows every one of them. The text the page just
    // drew in the box is measured by the layout that drew it.
    const float height = std::min(box.size.height, textState().layout.sizeOfText(text, box.size).height);
    const float spare = box.size.height - height;
    // The platform's y points up: the top is the far edge.
    if (textPosition_ == ZNRTextPositionTop) box.origin.y += spare;
    if (textPosition_ == ZNRTextPositionMiddle) box.origin.y += spare / 2;
    box.size.height = height;
    return box;
}

void ZNRShape::setTextAttribute(const char* name, ns::Object* value) {
    if (!text_ || text_->length() == 0) return;
    auto changed = ns::dynamicCast<ns::MutableAttributedString>(text_->mutableCopy());
    const ns::Range all{0, static_cast<unsigned>(changed->length())};
    if (value)
        changed->addAttribute(name, value, all);
    else
        changed->removeAttribute(name, all);
    setAttributedString(changed.get());
}

void ZNRShape::setFont(ns::Font* font) { setTextAttribute(ns::NSFontAttributeName, font); }

void ZNRShape::setTextColor(ns::Color* colour) { setTextAttribute(ns::NSForegroundColorAttributeName, colour); }

void ZNRShape::setTextBackgroundColor(ns::Color* colour) { setTextAttribute(ns::NSBackgroundColorAttributeName, colour); }

int ZNRShape::textAlignment() const {
    if (!text_ || text_->length() == 0) return static_cast<int>(ns::TextAlignment::Natural);
    auto* style = ns::dynamicCast<ns::ParagraphStyle>(text_->attributeAtIndex(ns::NSParagraphStyleAttributeName, 0));
    return static_cast<int>(style ? style->alignment() : ns::TextAlignment::Natural);
}

void ZNRShape::setTextAlignment(int alignment) {
    if (alignment < static_cast<int>(ns::TextAlignment::Left) || alignment > static_cast<int>(ns::TextAlignment::Natural))
        ns::raise(ns::NSInvalidArgumentException, "setTextAlignment: %@ is no alignment", alignment);
    auto style = ns::make<ns::MutableParagraphStyle>();
    style->setAlignment(static_cast<ns::TextAlignment>(alignment));
    setTextAttribute(ns::NSParagraphStyleAttributeName, style.get());
}

// ---- in-place editing

void ZNRShape::beginEditingTextAtLocation(ns::Point) {
    if (editingText_) return;
    textState().textBeforeEditing = text_;
    if (!text_) text_ = ns::AttributedString::with("", ns::metaclassCast<ZNRGraphic>(isa())->defaultTextAttributes().get());
    editingText_ = true;
}

ns::Rect ZNRShape::fieldEditorRectForText(ns::Rect text) const {
    if (rotationFromBase() == 0) return convertRectToBase(text);
    // A turned graphic's text is edited upright, as it lies in the graphic's
    // text area stood upright about the area's centre on the page: an
    // editor's frame cannot turn, and the box around the turned text would
    // be a band that wraps the lines at a width they do not have.
    const ns::Rect area = textArea();
    const ns::Point centre = convertPointToBase({ns::MidX(area), ns::MidY(area)});
    return ns::OffsetRect(text, centre.x - ns::MidX(area), centre.y - ns::MidY(area));
}

void ZNRShape::configureFieldEditor(ns::TextView* fieldEditor, ns::Size maxSizeLimit) {
    textState().fieldEditor = fieldEditor;
    if (!fieldEditor) return;
    if (text_) fieldEditor->textStorage()->setAttributedString(text_.get());
    ns::Rect frame = fieldEditorRectForText(textBounds());
    // The editor keeps a padding on either side of its lines: the frame takes
    // it too, so that the text breaks where the box breaks it and no line of
    // a text that just fits wraps into a line the editor has no room for.
    const float padding = fieldEditor->textContainer() ? fieldEditor->textContainer()->lineFragmentPadding() : 0;
    frame = ns::InsetRect(frame, -padding, 0);
    frame.size.width = std::min(frame.size.width, maxSizeLimit.width);
    // The editor draws its text from its top: one cut to the limit keeps the
    // text's top edge (the platform's y points up), so its first lines lie
    // where the page shows them, not a long text's height further down.
    const float top = ns::MaxY(frame);
    frame.size.height = std::min(frame.size.height, maxSizeLimit.height);
    frame.origin.y = top - frame.size.height;
    // The shape's own text shows through: the editor draws only the letters
    // and the selection over the fill.
    fieldEditor->setDrawsBackground(false);
    fieldEditor->setFrame(frame);
}

void ZNRShape::updateFieldEditorFrameOrigin(ns::TextView* fieldEditor) {
    if (!fieldEditor) return;
    const float padding = fieldEditor->textContainer() ? fieldEditor->textContainer()->lineFragmentPadding() : 0;
    // The editor grows and shrinks with the lines typed so far, which the
    // shape's own text does not hold yet: its edge stays at the one the text's
    // position names (the top, the middle or the bottom of the text area).
    const ns::Rect area = textArea();
    const float height = fieldEditor->frame().size.height;
    float bottom = area.origin.y;
    if (textPosition_ == ZNRTextPositionTop) bottom = ns::MaxY(area) - height;
    if (textPosition_ == ZNRTextPositionMiddle) bottom = ns::MidY(area) - height / 2;
    const ns::Point origin = fieldEditorRectForText({{area.origin.x, bottom}, {area.size.width, height}}).origin;
    fieldEditor->setFrameOrigin({origin.x - padding, origin.y});
}

void ZNRShape::endEditingText() {
    if (!editingText_) return;
    ns::NotificationCenter::defaultCenter()->postNotificationName(ZNRGraphicWillEndEditingTextNotification, this);
    editingText_ = false;
    ns::Ref<ns::AttributedString> edited = text_;
    TextState& state = textState();
    if (ns::TextView* editor = state.fieldEditor.get()) edited = ns::dynamicCast<ns::AttributedString>(editor->textStorage()->copy());
    state.fieldEditor = nullptr;
    // An emptied text leaves the shape without text.
    if (edited && edited->length() == 0) edited = nullptr;
    text_ = std::move(state.textBeforeEditing);
    // Texts equal but for a token given another formatter while it was edited
    // compare equal (a token's formatter is no part of its equality): the
    // edit is still a change.
    if (edited && text_ && edited->isEqual(text_.get()) && !shapeSameTokens(edited.get(), text_.get())) {
        replaceText(edited);
        return;
    }
    setAttributedString(edited.get());
}

// ---- gatherers

void ZNRShape::gatherAttribute(const char* name, ns::MutableSet* set) const {
    if (!text_) return;
    for (const auto& run : text_->attributeRuns())
        if (ns::Object* value = run.attributes->objectForKey(name)) set->addObject(value);
}

void ZNRShape::gatherTextColorsInto(ns::MutableSet* set) const { gatherAttribute(ns::NSForegroundColorAttributeName, set); }
void ZNRShape::gatherTextBackgroundColorsInto(ns::MutableSet* set) const {
    gatherAttribute(ns::NSBackgroundColorAttributeName, set);
}
void ZNRShape::gatherFontsInto(ns::MutableSet* set) const { gatherAttribute(ns::NSFontAttributeName, set); }
void ZNRShape::gatherUnderlineStylesInto(ns::MutableSet* set) const {
    gatherAttribute(ns::NSUnderlineStyleAttributeName, set);
}
void ZNRShape::gatherStrikethroughStylesInto(ns::MutableSet* set) const {
    gatherAttribute(ns::NSStrikethroughStyleAttributeName, set);
}
void ZNRShape::gatherParagraphStylesInto(ns::MutableSet* set) const {
    gatherAttribute(ns::NSParagraphStyleAttributeName, set);
}
void ZNRShape::gatherTextAttributesInto(ns::MutableSet* set) const {
    if (!text_) return;
    for (const auto& run : text_->attributeRuns()) set->addObject(run.attributes);
}

std::string ZNRShape::summaryDescription() const {
    std::string text = ZNRGraphic::summaryDescription();
    if (text_) text += " \"" + text_->string().substr(0, 20) + "\"";
    return text;
}

namespace {

bool holdsMergeTokens(const ns::AttributedString* text) {
    for (const auto& run : text->attributeRuns())
        if (run.attributes && run.attributes->objectForKey(KLTMergeTokenAttributeName)) return true;
    return false;
}

constexpr std::string_view shapeTokenCharacter = "\xEF\xBF\xBC";

// `text` with each token that stands as object-replacement characters
// spelled out as its template ("<<Name>>"), the text a token inserted from
// the tokens panel stands as; the text itself when it has no such token.
ns::Ref<ns::AttributedString> textWithTokensSpelledOut(ns::AttributedString* text) {
    ns::Ref<ns::MutableAttributedString> spelled;
    const auto runs = text->attributeRuns();
    // From the end, so that the ranges still to come stay where they were.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        auto* token = run->attributes ? ns::dynamicCast<ZNRMergeToken>(run->attributes->objectForKey(KLTMergeTokenAttributeName))
                                      : nullptr;
        if (!token) continue;
        const std::string characters = text->attributedSubstringFromRange(run->range)->string();
        std::string spelledOut;
        for (std::size_t at = 0; at < characters.size(); at += shapeTokenCharacter.size()) {
            if (characters.compare(at, shapeTokenCharacter.size(), shapeTokenCharacter) != 0) {
                spelledOut.clear();
                break;
            }
            spelledOut += token->formattedTemplateString();
        }
        if (spelledOut.empty()) continue;
        if (!spelled) spelled = ns::dynamicCast<ns::MutableAttributedString>(text->mutableCopy());
        spelled->replaceCharactersInRangeWithAttributedString(run->range,
                                                              ns::AttributedString::with(spelledOut, run->attributes).get());
    }
    if (!spelled) return ns::Ref<ns::AttributedString>(text);
    return ns::dynamicCast<ns::AttributedString>(spelled->copy());
}

} // namespace

ns::Ref<ns::AttributedString> ZNRShape::textForDrawing() const {
    if (!text_ || editingText_) return nullptr;
    if (!holdsMergeTokens(text_.get())) return text_;
    // While a merge prints, the page set bound for this page gives each
    // token's value; otherwise the tokens show as their templates.
    if (auto* pageSet = ZNRMergePageSet::currentPageSetForDocument(document()))
        return pageSet->attributedStringByBindingTokens(text_.get());
    auto& spelled = textState().spelled;
    if (spelled.first != text_) spelled = {text_, textWithTokensSpelledOut(text_.get())};
    return spelled.second;
}

void ZNRShape::drawText(const ns::AttributedString* drawn) const {
    if (drawn) textState().layout.drawInRect(drawn, rectForDrawnText(drawn));
}

void ZNRShape::drawTextInBox(const ns::AttributedString* drawn, ns::Rect box) const {
    if (!drawn) return;
    textState().layout.drawInRect(drawn, textPosition_ == ZNRTextPositionTop ? textAreaOfBox(box)
                                                                      : textBoundsForTextInBox(drawn, box));
}

void ZNRShape::drawContents() const {
    auto drawn = textForDrawing();
    drawText(drawn.get());
}

ns::Rect ZNRShape::marksBoxAtScale(float pixelsPerPoint) const {
    ns::Rect box = ZNRGraphic::marksBoxAtScale(pixelsPerPoint);
    const ns::AttributedString* text = text_.get();
    const std::size_t length = text ? text->length() : 0;
    const ns::Rect textBox = length ? convertRectToBase(textArea()) : ns::Rect{};
    for (std::size_t at = 0; at < length;) {
        ns::Range run{};
        if (auto* shadow = ns::dynamicCast<ns::Shadow>(text->attributeAtIndex(ns::NSShadowAttributeName, at, &run)))
            box = ns::UnionRect(box, boxWithShadow(textBox, shadow->shadowOffset(), shadow->shadowBlurRadius(), pixelsPerPoint));
        at = std::max<std::size_t>(run.location + run.length, at + 1);
    }
    return box;
}

ns::Rect ZNRShape::rectForDrawnText(const ns::AttributedString* drawn) const {
    // Text set at the top starts at the area's top edge whatever its height,
    // so drawing it needs no measuring (a second layout of the text).
    return textPosition_ == ZNRTextPositionTop ? textArea() : textBoundsForText(drawn);
}

// ---- archives

void ZNRShape::encodeWithCoder(ns::Coder* coder) const {
    ZNRGraphic::encodeWithCoder(coder);
    if (text_) coder->encodeObject(text_.get(), "ZNRText");
    coder->encodeInt(textPosition_, "ZNRTextPosition");
    coder->encodeBool(shouldShapeText_, "ZNRShapesText");
}

ns::Ref<ns::Object> ZNRShape::initWithCoder(ns::Coder* coder) {
    ZNRGraphic::initWithCoder(coder);
    if (coder->containsValueForKey("ZNRText")) {
        text_ = ns::dynamicCast<ns::AttributedString>(coder->decodeObjectForKey("ZNRText"));
        if (!text_) ns::raise(ns::NSInvalidArgumentException, "%@: the archived text is not text", isa()->name());
    }
    int position = coder->decodeIntForKey("ZNRTextPosition");
    if (position < ZNRTextPositionTop || position > ZNRTextPositionBottom)
        ns::raise(ns::NSInvalidArgumentException, "%@: %@ is no text position", isa()->name(), position);
    textPosition_ = static_cast<ZNRTextPosition>(position);
    shouldShapeText_ = coder->decodeBoolForKey("ZNRShapesText");
    return ns::Ref<ns::Object>(this);
}
