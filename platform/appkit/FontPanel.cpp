/*
 * Builds the panel's controls and turns a choice made in them into a font change. A click or a
 * typed size ends in chooseFamily, chooseFace or chooseSize, which records one pending aspect and
 * calls sendChoice. That converts the panel's own font, refreshes the controls and has the font
 * manager send the action, during which panelConvertFont applies the pending aspect to the fonts
 * it is given. In the other direction, setPanelFont stores the selected font and syncControls
 * shows it.
 */
#include "appkit/FontPanel.h"

#include "appkit/Font.h"
#include "appkit/FontCatalog.h"
#include "appkit/FontManager.h"
#include "appkit/ListView.h"
#include "appkit/ScrollView.h"
#include "appkit/TextField.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

#include <algorithm>
#include <cstdlib>

namespace ns {

NS_DEFINE_CLASS_NAMED(FontPanel, "NSFontPanel")

void FontPanel::describeClass(ClassBuilder<FontPanel>& b) {
    // The lists and the size field reach their handlers by selector, so familyClicked,
    // faceClicked, sizeClicked and sizeTyped have to stay registered under the names that
    // buildControls passes to setAction.
    NS_METHODS(b, sharedFontPanel, sharedFontPanelExists, panelConvertFont, chooseFamily, chooseSize, familyClicked,
               faceClicked, sizeClicked, sizeTyped)
        .method("setPanelFont:isMultiple:", &FontPanel::setPanelFont)
        .method("chooseFaceWithWeight:italic:", &FontPanel::chooseFace)
        NS_PROPERTIES((panelFont), (isMultiple), (accessoryView, setAccessoryView))
        .property("enabled", &FontPanel::isEnabled, &FontPanel::setEnabled)
        .method("isEnabled", &FontPanel::isEnabled);
}

namespace {
// The content the panel's own controls take; an accessory view goes below.
constexpr Size ownContentSize{320, 240};


// %g drops trailing zeros, so 12 gives "12" and 10.5 gives "10.5". List rows and lookups share
// this text, which lets syncControls find a size's row by its title.
std::string sizeTitle(float size) { return ns::format("%g", static_cast<double>(size)); }

Ref<ListView> listIn(View* parent, Rect frame) {
    auto scroll = make<ScrollView>(frame);
    scroll->setHasVerticalScroller(true);
    scroll->setBorderType(BezelBorder);
    Size inside = scroll->contentSize();
    auto list = make<ListView>(Rect{{0, 0}, inside});
    scroll->setDocumentView(list.get());
    parent->addSubview(scroll.get());
    return list;
}
} // namespace

FontPanel::FontPanel()
    : Panel(MakeRect(0, 0, ownContentSize.width, ownContentSize.height),
            TitledWindowMask | ClosableWindowMask | ResizableWindowMask | UtilityWindowMask, BackingStoreType::Buffered,
            true) {
    setFloatingPanel(true);
    setBecomesKeyOnlyIfNeeded(true);
    setTitle("Font");
    buildControls();
}

void FontPanel::buildControls() {
    controls_ = make<View>(Rect{{0, 0}, ownContentSize});
    contentView()->addSubview(controls_.get());
    preview_ = make<TextField>(MakeRect(12, 192, 296, 40));
    preview_->setEditable(false);
    preview_->setSelectable(false);
    preview_->setAlignment(TextAlignment::Center);
    controls_->addSubview(preview_.get());
    auto label = [&](const char* text, float x, float width) {
        auto field = make<TextField>(MakeRect(x, 168, width, 16));
        field->setEditable(false);
        field->setBezeled(false);
        field->setDrawsBackground(false);
        field->setStringValue(text);
        controls_->addSubview(field.get());
    };
    label("Family", 12, 140);
    label("Typeface", 158, 90);
    label("Size", 254, 54);
    familyList_ = listIn(controls_.get(), MakeRect(12, 12, 140, 154));
    familyList_->setTitles(FontManager::sharedFontManager()->availableFontFamilies());
    familyList_->setTarget(this);
    familyList_->setAction(SEL("familyClicked:"));
    faceList_ = listIn(controls_.get(), MakeRect(158, 12, 90, 154));
    faceList_->setTarget(this);
    faceList_->setAction(SEL("faceClicked:"));
    sizeField_ = make<TextField>(MakeRect(254, 144, 54, 22));
    sizeField_->setEditable(true);
    sizeField_->setTarget(this);
    sizeField_->setAction(SEL("sizeTyped:"));
    controls_->addSubview(sizeField_.get());
    sizeList_ = listIn(controls_.get(), MakeRect(254, 12, 54, 128));
    std::vector<std::string> sizes;
    for (float size : FontManager::standardSizes()) sizes.push_back(sizeTitle(size));
    sizeList_->setTitles(sizes);
    sizeList_->setTarget(this);
    sizeList_->setAction(SEL("sizeClicked:"));
    syncControls();
}

void FontPanel::syncControls() {
    Font* font = panelFont_.get();
    if (!font) {
        preview_->setStringValue(multiple_ ? "Multiple fonts" : "");
        return;
    }
    // A family named by another platform ("Helvetica") that is not installed
    // is drawn with a stand-in; the list marks no family as chosen then, since
    // marking the stand-in would leave no way to choose it, a click on the
    // chosen row choosing nothing. Its faces are the stand-in's.
    if (!familyList_->selectRowWithTitle(font->familyName())) familyList_->selectRow(-1);
    std::string family = font->installedFamily().empty() ? font->familyName() : font->installedFamily();
    showFacesOfFamily(family);
    // The face nearest the font's weight, of its slant when the family has one.
    long nearest = -1;
    // A slant mismatch adds 10000, so slant outweighs weight. For an upright font of weight 600
    // and faces 400, 700 and 700 italic the distances are 200, 100 and 10100, which picks row 1.
    // On a tie the earlier row stays; with no faces the result is -1.
    for (std::size_t i = 0; i < shownFaces_.size(); ++i) {
        auto distance = [&](const ShownFace& f) {
            return std::abs(f.weight - font->weight()) + (f.italic != font->isItalic() ? 10000 : 0);
        };
        if (nearest < 0 || distance(shownFaces_[i]) < distance(shownFaces_[static_cast<std::size_t>(nearest)]))
            nearest = static_cast<long>(i);
    }
    faceList_->selectRow(nearest);
    sizeField_->setStringValue(sizeTitle(font->pointSize()));
    if (!sizeList_->selectRowWithTitle(sizeTitle(font->pointSize()))) sizeList_->selectRow(-1);
    // The preview shows the font in itself, at a size that fits the field.
    preview_->setFont(font->fontWithSize(std::min(font->pointSize(), 24.0f)).get());
    preview_->setStringValue(multiple_ ? "Multiple fonts" : font->displayName() + " " + sizeTitle(font->pointSize()));
}

void FontPanel::showFacesOfFamily(const std::string& family) {
    // The titles and shownFaces_ must stay in the same order, because faceClicked uses the row as
    // an index into shownFaces_. An empty result is not reused: a family without faces is searched
    // for again.
    if (family == shownFacesFamily_ && !shownFaces_.empty()) return;
    shownFacesFamily_ = family;
    shownFaces_.clear();
    for (const FontCatalog::Face& face : FontCatalog::shared().installedFaces()) {
        // Fonts here have no widths, so a condensed face cannot be asked for.
        if (face.family != family || face.condensed) continue;
        // chooseFace knows a face only by weight and slant, so two faces alike in both could not
        // be told apart, and the first one found gets the row.
        bool known = std::any_of(shownFaces_.begin(), shownFaces_.end(), [&](const ShownFace& f) {
            return f.weight == face.weight && f.italic == face.italic;
        });
        if (!known) shownFaces_.push_back({face.name, face.weight, face.italic});
    }
    std::sort(shownFaces_.begin(), shownFaces_.end(), [](const ShownFace& a, const ShownFace& b) {
        return a.weight != b.weight ? a.weight < b.weight : a.italic < b.italic;
    });
    std::vector<std::string> names;
    for (const ShownFace& face : shownFaces_) names.push_back(face.name);
    faceList_->setTitles(names);
}

void FontPanel::familyClicked(Object*) {
    std::string family = familyList_->selectedTitle();
    if (family.empty()) return;
    // With no panel font syncControls returns before it reaches the lists, so the clicked family's
    // faces are put up here.
    showFacesOfFamily(family);
    chooseFamily(family);
}

void FontPanel::faceClicked(Object*) {
    long row = faceList_->selectedRow();
    if (row >= 0 && row < static_cast<long>(shownFaces_.size()))
        chooseFace(shownFaces_[static_cast<std::size_t>(row)].weight, shownFaces_[static_cast<std::size_t>(row)].italic);
}

void FontPanel::sizeClicked(Object*) {
    if (!sizeList_->selectedTitle().empty()) chooseSize(std::strtof(sizeList_->selectedTitle().c_str(), nullptr));
}

void FontPanel::sizeTyped(Object*) {
    // A refused size, such as 0 or a negative one, must not stay in the field, so the panel font's
    // size is put back.
    if (!chooseSize(sizeField_->floatValue())) syncControls();
}

FontPanel::~FontPanel() = default;

FontPanel* FontPanel::sharedFontPanel() { return FontManager::sharedFontManager()->fontPanel(true); }

bool FontPanel::sharedFontPanelExists() { return FontManager::sharedFontManager()->fontPanel(false) != nullptr; }

void FontPanel::setPanelFont(Font* font, bool isMultiple) {
    panelFont_ = Ref<Font>(font);
    multiple_ = isMultiple;
    syncControls();
}

// Applies the pending family, face and size in that order; a family or face that yields no font
// leaves the one reached so far. With only a family pending, a bold italic font at 18 points stays
// bold, italic and 18 points as far as the family allows.
Ref<Font> FontPanel::panelConvertFont(Font* font) const {
    if (!font) return nullptr;
    Ref<Font> converted(font);
    if (family_) {
        if (Ref<Font> f = Font::fontWithFamily(*family_, converted->weight(), converted->isItalic(),
                                               converted->pointSize()))
            converted = f;
    }
    if (face_) {
        if (Ref<Font> f = converted->fontWithFace(face_->weight, face_->italic)) converted = f;
    }
    if (size_) converted = converted->fontWithSize(*size_);
    return converted;
}

void FontPanel::setAccessoryView(View* view) {
    if (view == accessoryView_.get()) return;
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = Ref<View>(view);
    // The origin is at the bottom left, so the controls move up by the accessory's height and the
    // narrower part is centred. A view of 400 by 60 gives content of 400 by 300, the controls at
    // (40, 60) and the view at (0, 0).
    Size content = ownContentSize;
    if (view) {
        Rect frame = view->frame();
        content.width = std::max(content.width, frame.size.width);
        content.height += frame.size.height;
        view->setFrameOrigin({(content.width - frame.size.width) / 2, 0});
    }
    setContentSize(content);
    controls_->setFrameOrigin({(content.width - ownContentSize.width) / 2, content.height - ownContentSize.height});
    if (view) contentView()->addSubview(view);
}

bool FontPanel::chooseFamily(const std::string& family) {
    // The weight, slant and size only probe whether the family yields a font; none of them is
    // recorded with the choice.
    if (!enabled_ || !Font::fontWithFamily(family, 400, false, 12)) return false;
    family_ = family;
    return sendChoice();
}

bool FontPanel::chooseFace(int weight, bool italic) {
    if (!enabled_ || weight <= 0) return false;
    face_ = Face{weight, italic};
    return sendChoice();
}

bool FontPanel::chooseSize(float size) {
    // The negated test refuses NaN as well as zero and negative sizes.
    if (!enabled_ || !(size > 0)) return false;
    size_ = size;
    return sendChoice();
}

bool FontPanel::sendChoice() {
    // Keeps the panel alive until the pending aspects are reset, since responders run during the
    // send and could drop the last other reference.
    Ref<FontPanel> keep(this);
    // Converted before the send, so the panel shows the choice even when no responder takes it,
    // and a font that a responder sets on the panel during the send is not overwritten.
    if (panelFont_) panelFont_ = panelConvertFont(panelFont_.get());
    syncControls();
    bool taken = FontManager::sharedFontManager()->modifyFontViaPanel(this);
    // Only this choice is applied; the next one starts afresh from the shown
    // font. (Not cleared by setPanelFont: a responder may report its new
    // selection while it is still converting its fonts.)
    family_.reset();
    face_.reset();
    size_.reset();
    return taken;
}

} // namespace ns
