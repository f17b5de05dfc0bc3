/*
 * Edits the colour, width, dash, cap, join and clipping of a line style. awakeFromNib sets up the
 * controls, and revertStyle then copies a style into them. In the other direction, each control
 * action derives a new style from the editor's current one and passes it to the editor through
 * setStrokeStyle. The dash pop-up is filled lazily: populateDashPopUp draws just the sample in
 * use, and lineDashPopUpWillPopUp draws the rest when the menu is about to open. The width
 * slider's cell also uses this pane as delegate to turn widths into text and back.
 */
#include "QuiveraUI/styles/style-editor/QVStyleEditorStrokePane.h"

#include "QuiveraUI/QuiveraUIFramework.h"
#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditor.h"

#include "QVKApplication/additions/PopUpButtonCell+KLTAdditions.h"
#include "appkit/Font.h"
#include "appkit/MenuItem.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Nib.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(QVStyleEditorStrokePane)

using namespace ns;

// The methods registered with string names have selectors that differ from their C++ names, so
// renaming the C++ method leaves the selector as it is, and the string has to be kept in step with
// its callers.
void QVStyleEditorStrokePane::describeClass(ClassBuilder<QVStyleEditorStrokePane>& b) {
    enterMeasurementParsing(b);
    NS_METHODS(b, configureCapPopUp, configureJoinPopUp, configureClipPopUp, configureDashPopUp, populateDashPopUp,
               lineDashPopUpWillPopUp, setStrokeColorEnabled, setStrokeDashEnabled, setStrokeCapEnabled,
               setStrokeJoinEnabled, setStrokeClipEnabled, setStrokeWidthEnabled, setStrokeStyle, setStrokeColor,
               setLineWidthTo, setLineWidthFromField, setLineWidth, setLineDash, setLineCap, setLineJoin,
               setLineClip, stringFromMeasurementForLineWidthSliderCell)
        .classMethod("imageNamed:inBundle:", &QVStyleEditorStrokePane::imageNamedInBundle)
        .classMethod("_textColorForState:", &QVStyleEditorStrokePane::textColorForState)
        .method("lineWidthSliderCell:setMeasurement:", &QVStyleEditorStrokePane::lineWidthSliderCellSetMeasurement)
        NS_PROPERTIES((strokeColorWell, setStrokeColorWell), (strokeDashPopUp, setStrokeDashPopUp),
                      (strokeCapPopUp, setStrokeCapPopUp), (strokeJoinPopUp, setStrokeJoinPopUp),
                      (strokeClipSwitch, setStrokeClipSwitch), (strokeWidthSlider, setStrokeWidthSlider));
}

QVStyleEditorStrokePane::~QVStyleEditorStrokePane() {
    // Ends the registration made in configureDashPopUp, so that no pop-up notification is sent to
    // a destroyed pane.
    if (observingDashPopUp_) NotificationCenter::defaultCenter()->removeObserver(this);
}

bool QVStyleEditorStrokePane::isPaneForStyle(ZNRGraphicStyle* style) const {
    return style && ns::isa<ZNRGraphicLineStyle>(style);
}

ZNRGraphicLineStyle* QVStyleEditorStrokePane::lineStyle() const { return dynamicCast<ZNRGraphicLineStyle>(style()); }

Ref<Image> QVStyleEditorStrokePane::imageNamedInBundle(const std::string& name, const Bundle* bundle) {
    return Image::imageNamedInBundle(name, bundle);
}

namespace {
// The images are looked up in the bundle of the framework's own class, so they are found whichever
// application hosts the pane.
Bundle* strokePaneBundle() { return Bundle::bundleForClass(QuiveraUIFramework::classObject()); }

// A dash as a person reads its sample: "Solid", or its dash and gap lengths ("9 3").
std::string dashWords(const ZNRDash& dash) {
    if (dash.isSolid()) return QVLocalizedString("Solid", "Inspectors", "Solid");
    std::string words;
    // A space goes before every length but the first, and %g drops trailing zeros, so 9.0 and 3.5
    // become "9 3.5".
    for (float length : dash.pattern()) words += (words.empty() ? "" : " ") + ns::format("%g", length);
    return words;
}
} // namespace

// Gives the pop-up a new cell and one item per image, with the image's index as its tag. Where
// `objects` has an entry at the same index, the item carries it as its represented object, so both
// vectors must be in the same order.
void QVStyleEditorStrokePane::configurePopUpButtonImagesRepresentedObjects(
    PopUpButton* popUp, const std::vector<Ref<Image>>& images, const std::vector<Ref<ZNRDash>>* objects) {
    if (!popUp) return;
    Ref<PopUpButtonCell> cell = PopUpButtonCell::popUpCell("", false);
    cell->setImage(imageNamedInBundle("JoinMiter", strokePaneBundle()).get());
    cell->setImagePosition(ImageOnly);
    if (Cell* old = popUp->cell()) {
        // The look, target and action are carried over from the old cell. The dash pop-up depends
        // on this: its action is set once in configureDashPopUp, but populateDashPopUp replaces
        // the cell each time it rebuilds the menu.
        if (auto* button = dynamicCast<ButtonCell>(old)) {
            cell->setHighlightsBy(button->highlightsBy());
            cell->setShowsStateBy(button->showsStateBy());
        }
        cell->setTarget(old->target());
        cell->setAction(old->action());
    }
    popUp->setCell(cell.get());
    cell->setShowsFirstResponder(false);
    cell->setControlSize(ControlSize::Small);
    cell->setFont(Font::systemFontOfSize(Font::systemFontSizeForControlSize(ControlSize::Small)).get());
    for (std::size_t i = 0; i < images.size(); ++i) {
        int tag = static_cast<int>(i);
        if (objects && i < objects->size()) {
            MenuItem* item =
                KLTPopUpAddItemWithImageTagRepresentedObject(cell.get(), images[i].get(), tag, (*objects)[i].get());
            // The item shows only its sample; its tool tip names the dash.
            if ((*objects)[i]) item->setToolTip(dashWords(*(*objects)[i]));
        } else
            KLTPopUpAddItemWithImageTag(cell.get(), images[i].get(), tag);
    }
    popUp->setNeedsDisplay(true);
}

// Changes only the pictures, so the items keep their tags, represented objects and selection.
void QVStyleEditorStrokePane::setPopUpButtonImages(PopUpButton* popUp, const std::vector<Ref<Image>>& images) {
    if (!popUp) return;
    long items = popUp->numberOfItems();
    // The loop below indexes `images` by item, so a shorter vector would be read past its end; a
    // mismatch raises instead.
    if (items != static_cast<long>(images.size()))
        raise(NSInternalInconsistencyException, "image count mismatch in %@ %@ (%d vs. %d images)", className(),
              "setPopUpButton:images:", static_cast<int>(items), static_cast<int>(images.size()));
    for (long i = 0; i < items; ++i) popUp->itemAtIndex(i)->setImage(images[static_cast<std::size_t>(i)].get());
    popUp->setNeedsDisplay(true);
}

void QVStyleEditorStrokePane::configureImagePopUp(PopUpButton* popUp, std::initializer_list<const char*> names,
                                                  SEL action) {
    if (!popUp) return;
    std::vector<Ref<Image>> images;
    for (const char* name : names) {
        Ref<Image> image = imageNamedInBundle(name, strokePaneBundle());
        // A missing image is replaced by an empty one, not skipped, because the tags come from
        // positions. Without "CapRound", for example, "CapSquare" would move from tag 2 to tag 1
        // and choose the wrong cap.
        images.push_back(image ? image : make<Image>(Size{24, 13}));
    }
    configurePopUpButtonImagesRepresentedObjects(popUp, images, nullptr);
    popUp->setTarget(this);
    popUp->setAction(action);
}

void QVStyleEditorStrokePane::configureCapPopUp() {
    // The order of the names is significant: positions 0, 1 and 2 become the tags that setLineCap
    // passes to the engine as cap values and that revertStyle selects by. capToolTip lists its
    // names in the same order.
    configureImagePopUp(strokeCapPopUp_.get(), {"CapButt", "CapRound", "CapSquare"},
                        NS_ACTION(QVStyleEditorStrokePane::setLineCap).selector());
}

void QVStyleEditorStrokePane::configureJoinPopUp() {
    // As with the caps, the position is the engine's join value and must agree with joinToolTip.
    configureImagePopUp(strokeJoinPopUp_.get(), {"JoinMiter", "JoinRound", "JoinBevel"},
                        NS_ACTION(QVStyleEditorStrokePane::setLineJoin).selector());
}

void QVStyleEditorStrokePane::configureClipPopUp() {
    // Tag 0 is unclipped and tag 1 is clipped, as setLineClip and revertStyle expect.
    configureImagePopUp(strokeClipSwitch_.get(), {"NoClip", "Clip"},
                        NS_ACTION(QVStyleEditorStrokePane::setLineClip).selector());
}

void QVStyleEditorStrokePane::configureDashPopUp(Object*) {
    if (!strokeDashPopUp_) return;
    setTargetAction(strokeDashPopUp_.get(), this, NS_ACTION(QVStyleEditorStrokePane::setLineDash));
    // This method can be called again, and the flag keeps the pane from being registered twice for
    // the same notification.
    if (!observingDashPopUp_) {
        NotificationCenter::defaultCenter()->addObserver(this, SEL("lineDashPopUpWillPopUp:"),
                                                         NSPopUpButtonWillPopUpNotification, strokeDashPopUp_.get());
        observingDashPopUp_ = true;
    }
}

Ref<Image> QVStyleEditorStrokePane::sampleImageForDashCapJoinSize(ZNRDash* dash, int cap, int join, Size size) {
    Ref<Image> image = make<Image>(size);
    // A nil dash yields an empty image of the full size, so the caller still has a picture for
    // that position.
    if (!dash) return image;
    image->lockFocus();
    Color::blackColor()->set();
    dash->drawSampleInRect(InsetRect(Rect{{0, 0}, size}, 0, dashSampleInset), cap, join);
    image->unlockFocus();
    return image;
}

// With a selected dash, only the samples equal to it are drawn and all others share one blank
// image: for five dashes with the third selected, that is one drawing and four references to the
// blank. With nil, every sample is drawn.
std::vector<Ref<Image>> QVStyleEditorStrokePane::sampleImagesForDashesCapJoinSelectedDash(
    const std::vector<Ref<ZNRDash>>& dashes, int cap, int join, ZNRDash* selected) {
    std::vector<Ref<Image>> images;
    images.reserve(dashes.size());
    // Kept in a member because drawChosenDashSampleIfBlank recognises an undrawn item by comparing
    // its image with this very object.
    if (selected) blankDashSample_ = make<Image>(dashSampleSize);
    for (const Ref<ZNRDash>& dash : dashes) {
        if (!selected || dash->isEqual(selected))
            images.push_back(sampleImageForDashCapJoinSize(dash.get(), cap, join, dashSampleSize));
        else
            images.push_back(blankDashSample_);
    }
    return images;
}

namespace {
// What a dash sample depends on. Nil, or a style that is not a stroke, gives cap 0, join 0 and no
// dash.
struct StrokeShape {
    int cap = 0, join = 0;
    ZNRDash* dash = nullptr;
};
StrokeShape strokeShapeOf(ZNRGraphicStyle* style) {
    StrokeShape shape;
    if (auto* line = dynamicCast<ZNRGraphicLineStyle>(style); line && line->isStrokeStyle())
        shape = {line->cap(), line->join(), line->dash()};
    return shape;
}
} // namespace

void QVStyleEditorStrokePane::populateDashPopUp(ZNRGraphicStyle* style) {
    StrokeShape shape = strokeShapeOf(style);
    // The samples vary with cap and join, so the menu is kept while both are unchanged. A change
    // of dash alone does not rebuild it; revertStyle then selects another item and fills in its
    // sample if needed. A nil style always rebuilds.
    if (style && static_cast<unsigned>(shape.cap) == lastCap_ && static_cast<unsigned>(shape.join) == lastJoin_)
        return;
    if (!strokeDashPopUp_) return;
    strokeDashPopUp_->removeAllItems();
    // The same list supplies the samples and the represented objects, so item i shows the dash it
    // carries.
    std::vector<Ref<ZNRDash>> dashes = ZNRDash::dashPatterns();
    configurePopUpButtonImagesRepresentedObjects(
        strokeDashPopUp_.get(), sampleImagesForDashesCapJoinSelectedDash(dashes, shape.cap, shape.join, shape.dash),
        &dashes);
    lastCap_ = static_cast<unsigned>(shape.cap);
    lastJoin_ = static_cast<unsigned>(shape.join);
    // The new items are mostly blank when a dash was selected, so the next opening of the menu has
    // to draw them.
    dashSamplesLoaded_ = false;
}

void QVStyleEditorStrokePane::lineDashPopUpWillPopUp(Notification*) {
    // Once drawn, the samples last until populateDashPopUp rebuilds the menu, so opening it again
    // costs nothing.
    if (dashSamplesLoaded_ || !strokeDashPopUp_) return;
    StrokeShape shape = strokeShapeOf(style());
    // Passing nil as the selected dash asks for all samples. The list must have as many dashes as
    // the menu has items, or setPopUpButtonImages raises.
    setPopUpButtonImages(strokeDashPopUp_.get(),
                         sampleImagesForDashesCapJoinSelectedDash(ZNRDash::dashPatterns(), shape.cap, shape.join,
                                                                  nullptr));
    dashSamplesLoaded_ = true;
}

void QVStyleEditorStrokePane::awakeFromNib() {
    QVStyleEditorPane::awakeFromNib();
    setTargetAction(strokeColorWell_.get(), this, NS_ACTION(QVStyleEditorStrokePane::setStrokeColor));
    if (KLTLineWidthSlider* slider = strokeWidthSlider_.get()) {
        slider->setEnabled(true);
        slider->setContinuous(true);
        setTargetAction(slider, this, NS_ACTION(QVStyleEditorStrokePane::setLineWidth));
        // The slider stops at 25, but setLineWidthTo enforces only the minimum, so a typed width
        // of 40 reaches the style as 40.
        slider->setMinValue(ZNRGraphicLineStyle::minimumUserStrokeWidth());
        slider->setMaxValue(25.0);
        if (SliderCell* cell = slider->sliderCell()) cell->setAltIncrementValue(0.25);
        slider->setDelegate(this);
    }
    configureDashPopUp(nullptr);
    configureCapPopUp();
    configureClipPopUp();
    configureJoinPopUp();
}

namespace {
// The localised name of a cap or join; values the engine does not define get "Type n".
std::string strokeShapeName(const char* const (*keys)[2], int value) {
    // The key tables hold three entries, so this check also keeps the index below within them.
    if (value < 0 || value > 2) return format("Type %d", value);
    return QVLocalizedString(keys[value][0], "Inspectors", keys[value][1]);
}
} // namespace

std::string QVStyleEditorStrokePane::capToolTip(int cap) {
    static const char* const names[][2] = {{"Cap Type Butt", "Butt"}, {"Cap Type Round", "Round"},
                                           {"Cap Type Square", "Square"}};
    return QVLocalizedString("Cap Type ToolTip", "Inspectors", "Stroke End Type ") +
           strokeShapeName(names, cap);
}

std::string QVStyleEditorStrokePane::joinToolTip(int join) {
    static const char* const names[][2] = {{"Join Type Miter", "Miter"}, {"Join Type Round", "Round"},
                                           {"Join Type Bevel", "Bevel"}};
    return QVLocalizedString("Join Type ToolTip", "Inspectors", "Stroke Join Type ") +
           strokeShapeName(names, join);
}

std::string QVStyleEditorStrokePane::clipToolTip(bool clip) {
    return clip ? QVLocalizedString("Clip Type ToolTip Clipped", "Inspectors", "Stroke Clipped")
                : QVLocalizedString("Clip Type ToolTip Normal", "Inspectors", "Stroke Not Clipped");
}

void QVStyleEditorStrokePane::drawChosenDashSampleIfBlank(ZNRGraphicLineStyle* style) {
    MenuItem* chosen = strokeDashPopUp_ ? strokeDashPopUp_->selectedItem() : nullptr;
    // Image identity is the test: an item that already has its own sample is left alone, and so is
    // everything when no blank has been made yet.
    if (!chosen || !blankDashSample_ || chosen->image() != blankDashSample_.get()) return;
    chosen->setImage(
        sampleImageForDashCapJoinSize(style->dash(), style->cap(), style->join(), dashSampleSize).get());
}

// Copies a line style into whichever controls are connected; nil or any other kind of style
// changes nothing.
void QVStyleEditorStrokePane::revertStyle(ZNRGraphicStyle* style) {
    auto* line = dynamicCast<ZNRGraphicLineStyle>(style);
    if (!line) return;
    ZNRDash* dash = line->dash();
    if (strokeColorWell_) strokeColorWell_->setColor(line->ink());
    if (strokeWidthSlider_) strokeWidthSlider_->setFloatValue(line->width());
    // Must come before the selection below, since a rebuild removes the items and with them any
    // earlier choice.
    populateDashPopUp(line);
    if (strokeDashPopUp_) {
        if (PopUpButtonCell* cell = strokeDashPopUp_->popUpCell()) KLTPopUpSelectItemWithRepresentedObject(cell, dash);
        // Runs after the selection because it looks at the selected item. When only the dash has
        // changed, that item may still hold the shared blank image.
        drawChosenDashSampleIfBlank(line);
        strokeDashPopUp_->setNeedsDisplay(true);
    }
    if (strokeCapPopUp_) {
        strokeCapPopUp_->selectItemWithTag(line->cap());
        strokeCapPopUp_->setToolTip(capToolTip(line->cap()));
        strokeCapPopUp_->setNeedsDisplay(true);
    }
    if (strokeJoinPopUp_) {
        strokeJoinPopUp_->selectItemWithTag(line->join());
        strokeJoinPopUp_->setToolTip(joinToolTip(line->join()));
        strokeJoinPopUp_->setNeedsDisplay(true);
    }
    if (strokeClipSwitch_) {
        strokeClipSwitch_->selectItemWithTag(line->clip() ? 1 : 0);
        strokeClipSwitch_->setToolTip(clipToolTip(line->clip()));
        strokeClipSwitch_->setNeedsDisplay(true);
    }
}

void QVStyleEditorStrokePane::endEditing() {
    // An active colour well keeps following the colour panel, so it is deactivated once editing
    // ends.
    if (strokeColorWell_ && strokeColorWell_->isActive()) strokeColorWell_->deactivate();
}

// ---- Control

void QVStyleEditorStrokePane::setStrokeColorEnabled(bool flag) {
    if (strokeColorWell_) strokeColorWell_->setEnabled(flag);
}

Ref<Color> QVStyleEditorStrokePane::textColorForState(bool enabled) {
    return enabled ? Color::controlTextColor() : Color::disabledControlTextColor();
}

// A prompt is plain text, so it is dimmed through its colour, while the pop-up is really disabled.
// Either may be nil.
void QVStyleEditorStrokePane::setPromptEnabled(TextField* prompt, PopUpButton* popUp, bool flag) {
    if (prompt) prompt->setTextColor(textColorForState(flag).get());
    if (popUp) popUp->setEnabled(flag);
}

void QVStyleEditorStrokePane::setStrokeDashEnabled(bool flag) {
    setPromptEnabled(strokeDashPrompt_.get(), strokeDashPopUp_.get(), flag);
}
void QVStyleEditorStrokePane::setStrokeCapEnabled(bool flag) {
    setPromptEnabled(strokeCapPrompt_.get(), strokeCapPopUp_.get(), flag);
}
void QVStyleEditorStrokePane::setStrokeJoinEnabled(bool flag) {
    setPromptEnabled(strokeJoinPrompt_.get(), strokeJoinPopUp_.get(), flag);
}
void QVStyleEditorStrokePane::setStrokeClipEnabled(bool flag) {
    setPromptEnabled(strokeClipPrompt_.get(), strokeClipSwitch_.get(), flag);
}

void QVStyleEditorStrokePane::setStrokeWidthEnabled(bool flag) {
    if (strokeWidthSlider_) strokeWidthSlider_->setEnabled(flag);
}

// All edits in this pane end here. Callers pass get() on a temporary reference, which keeps the
// new style alive for the length of the call; with no editor the edit is dropped.
void QVStyleEditorStrokePane::setStrokeStyle(ZNRGraphicStyle* style) {
    if (QVStyleEditor* editor = styleEditor()) editor->setCurrentStyle(style);
}

void QVStyleEditorStrokePane::setStrokeColor(ColorWell* sender) {
    ZNRGraphicLineStyle* current = lineStyle();
    // A colour equal to the current one makes no new style. Without a current line style there is
    // nothing to compare, and the edit goes ahead.
    if (!sender || (current && sender->color() == current->color())) return;
    setStrokeStyle(ZNRGraphicLineStyle::strokeStyleWithStyleInk(current, sender->color()).get());
}

void QVStyleEditorStrokePane::setLineWidthTo(float width) {
    // NaN has to be rejected before the clamp: std::max(width, minimum) returns its first argument
    // when the comparison is false, so NaN would pass through, as would positive infinity.
    if (!std::isfinite(width)) return;
    width = std::max(width, ZNRGraphicLineStyle::minimumUserStrokeWidth());
    setStrokeStyle(ZNRGraphicLineStyle::strokeStyleWithStyleWidth(lineStyle(), width).get());
}

void QVStyleEditorStrokePane::setLineWidthFromField(Control* sender) {
    Cell* cell = sender ? sender->selectedCell() : nullptr;
    QVStyleEditor* editor = styleEditor();
    float width = 0;
    // Text the editor cannot parse leaves the style untouched, whereas setLineWidth reads the
    // cell's number directly.
    if (!cell || !editor || !editor->measurementFromString(&width, cell->stringValue())) return;
    setLineWidthTo(width);
}

void QVStyleEditorStrokePane::setLineWidth(Control* sender) {
    if (Cell* cell = sender ? sender->selectedCell() : nullptr) setLineWidthTo(cell->floatValue());
}

void QVStyleEditorStrokePane::setLineDash(PopUpButton* sender) {
    MenuItem* item = sender ? sender->selectedItem() : nullptr;
    // The dash comes from the item's represented object, not its tag, so an item without one is
    // ignored.
    auto* dash = item ? dynamicCast<ZNRDash>(item->representedObject()) : nullptr;
    if (!dash) return;
    setStrokeStyle(ZNRGraphicLineStyle::strokeStyleWithStyleDash(lineStyle(), dash).get());
}

void QVStyleEditorStrokePane::setLineCap(PopUpButton* sender) {
    if (MenuItem* item = sender ? sender->selectedItem() : nullptr)
        setStrokeStyle(ZNRGraphicLineStyle::strokeStyleWithStyleCap(lineStyle(), static_cast<int>(item->tag())).get());
}

void QVStyleEditorStrokePane::setLineJoin(PopUpButton* sender) {
    if (MenuItem* item = sender ? sender->selectedItem() : nullptr)
        setStrokeStyle(
            ZNRGraphicLineStyle::strokeStyleWithStyleJoin(lineStyle(), static_cast<int>(item->tag())).get());
}

void QVStyleEditorStrokePane::setLineClip(PopUpButton* sender) {
    if (MenuItem* item = sender ? sender->selectedItem() : nullptr)
        setStrokeStyle(ZNRGraphicLineStyle::strokeStyleWithStyleClip(lineStyle(), item->tag() != 0).get());
}

// The text is that of the current style's width, not the slider's value; it is the text for 0
// without a line style, and empty without an editor.
std::string QVStyleEditorStrokePane::stringFromMeasurementForLineWidthSliderCell(KLTLineWidthSliderCell*) {
    QVStyleEditor* editor = styleEditor();
    ZNRGraphicLineStyle* current = lineStyle();
    return editor ? editor->stringFromMeasurement(current ? current->width() : 0) : std::string();
}

bool QVStyleEditorStrokePane::lineWidthSliderCellMeasurementForStringValue(KLTLineWidthSliderCell*, float* value,
                                                                          const std::string& text) {
    QVStyleEditor* editor = styleEditor();
    // Without an editor this returns false and `value` is not written.
    return editor && editor->measurementFromString(value, text);
}

void QVStyleEditorStrokePane::lineWidthSliderCellSetMeasurement(KLTLineWidthSliderCell*, float value) {
    // Widths set by the cell pass through the same finite check and minimum as those from the
    // slider's action.
    setLineWidthTo(value);
}
