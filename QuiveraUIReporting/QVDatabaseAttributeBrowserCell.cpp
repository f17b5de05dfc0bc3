/*
 * Works out the title, style, width, images and drag data of a browser row from the dictionary the
 * cell represents. The merge token decides most of it: a row with one is a leaf, takes its title
 * from the token and has no branch image, while a row without one falls back on its property.
 * Title styles are built once, shared by the cells, and picked by property class and cell state.
 * Dragging starts with the base cell's data, to which a to-many relationship adds its name.
 */
#include "QuiveraUIReporting/QVDatabaseAttributeBrowserCell.h"

#include "QuiveraUIReporting/QVDatabaseProperties.h"
#include "QuiveraUIReporting/QuiveraUIReportingFramework.h"

#include "QVKDataModeling/KLTProperty.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/FontManager.h"
#include "appkit/Image.h"
#include "appkit/MenuItem.h"
#include "appkit/MutableParagraphStyle.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/StringDrawing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <map>

const char* const QVDatabaseAttributeBrowserCellEntityNameKey = "EntityName";
const char* const QVDatabaseAttributeBrowserCellPropertyKey = "Property";
const char* const QVDatabaseAttributeBrowserCellMergeTokenKey = "MergeToken";

NS_DEFINE_CLASS(QVDatabaseAttributeBrowserCell)

using namespace ns;

namespace {

// The title attributes of one kind of row, for normal, selected and disabled cells.
struct DatabaseRowStyle {
    Ref<Dictionary> normal, selected, disabled;
};

struct DatabaseRowStyles {
    // Keyed by class name. The transparent comparator lets find() take a key of another string
    // type without first making a std::string.
    std::map<std::string, DatabaseRowStyle, std::less<>> custom;
    DatabaseRowStyle fallback;
};

// The three dictionaries share the font and paragraph style and differ only in text colour.
DatabaseRowStyle databaseRowStyle(Font* font, ParagraphStyle* paragraph) {
    auto with = [&](Ref<Color> color) {
        Ref<MutableDictionary> attributes = make<MutableDictionary>();
        attributes->setObjectForKey(font, NSFontAttributeName);
        attributes->setObjectForKey(paragraph, NSParagraphStyleAttributeName);
        attributes->setObjectForKey(color.get(), NSForegroundColorAttributeName);
        return Ref<Dictionary>(attributes.get());
    };
    return {with(Color::controlTextColor()), with(Color::selectedControlTextColor()),
            with(Color::controlShadowColor())};
}

// Made once per process: the fonts are the browser cells' default font and its bold and italic.
const DatabaseRowStyles& databaseRowStyles() {
    // Runs at the first call only, so a default font that changes later is not picked up by the
    // titles.
    static const DatabaseRowStyles styles = [] {
        DatabaseRowStyles made;
        Ref<Font> regular = metaclassCast<QVMergeTokenBrowserCell>(QVMergeTokenBrowserCell::classObject())->defaultFont();
        FontManager* fonts = FontManager::sharedFontManager();
        Ref<Font> bold = fonts->convertFontToHaveTrait(regular.get(), BoldFontMask);
        Ref<Font> italic = fonts->convertFontToHaveTrait(regular.get(), ItalicFontMask);
        // The font manager may return the font unchanged when the family has no italic face. Both
        // the pointer and isEqual are compared to notice this, and the fixed oblique font is used
        // instead, so that derived attributes don't look like plain ones.
        if (!italic || italic.get() == regular.get() || italic->isEqual(regular.get()))
            italic = Ref<Font>(QVDatabaseAttributeBrowserCell::italicFont());
        // The default paragraph style is shared, so a mutable copy is changed. Clipping keeps a
        // long title on one line, cut off at the cell's edge.
        Ref<MutableParagraphStyle> paragraph =
            dynamicCast<MutableParagraphStyle>(ParagraphStyle::defaultParagraphStyle()->mutableCopy());
        paragraph->setLineBreakMode(LineBreakMode::Clipping);
        made.custom["KLTAttribute"] = databaseRowStyle(regular.get(), paragraph.get());
        made.custom["KLTRelationship"] = databaseRowStyle(bold.get(), paragraph.get());
        made.custom["KLTDerivedAttribute"] = databaseRowStyle(italic.get(), paragraph.get());
        made.custom["KLTAggregateAttribute"] = databaseRowStyle(bold.get(), paragraph.get());
        // Used for property classes not listed above and for rows without a property.
        made.fallback = databaseRowStyle(regular.get(), paragraph.get());
        return made;
    }();
    return styles;
}

Image* databaseBranchImage(bool toMany) {
    return QuiveraUIReportingFramework::imageNamed(toMany ? "ToMany" : "ToOne");
}

} // namespace

void QVDatabaseAttributeBrowserCell::describeClass(ClassBuilder<QVDatabaseAttributeBrowserCell>& b) {
    NS_METHODS(b, italicFont, sizeToFitWidth, canDragOut, property, entityName)
        // No pointer travels by name: a caller there passes nil and learns
        // whether the row is a relationship (its kind comes with C++ callers).
        .method("propertyIsRelationshipIsToMany:", +[](const QVDatabaseAttributeBrowserCell* self, Object*) {
            return self->propertyIsRelationshipIsToMany(nullptr);
        });
}

// The size is 11 points if there is no default font, and the default font itself is returned if
// the named face can't be made. The static reference keeps the returned pointer valid.
Font* QVDatabaseAttributeBrowserCell::italicFont() {
    static const Ref<Font> font = [] {
        Ref<Font> regular = metaclassCast<QVMergeTokenBrowserCell>(QVMergeTokenBrowserCell::classObject())->defaultFont();
        Ref<Font> made = Font::fontWithNameSize("Helvetica-Oblique", regular ? regular->pointSize() : 11.0f);
        return made ? made : regular;
    }();
    return font.get();
}

Ref<Dictionary> QVDatabaseAttributeBrowserCell::stringAttributesForRepresentedObject(Object* object) const {
    const DatabaseRowStyles& styles = databaseRowStyles();
    auto* row = dynamicCast<Dictionary>(object);
    Object* of = row ? row->objectForKey(QVDatabaseAttributeBrowserCellPropertyKey) : nullptr;
    const DatabaseRowStyle* style = &styles.fallback;
    // Superclasses are not searched: a subclass of KLTRelationship with a name of its own would
    // get the fallback style, not bold.
    if (of)
        if (auto found = styles.custom.find(of->isa()->name()); found != styles.custom.end()) style = &found->second;
    // Disabled is tested first, so a disabled row keeps its disabled colour even when highlighted
    // or switched on.
    if (!isEnabled()) return style->disabled;
    return isHighlighted() || state() == OnState ? style->selected : style->normal;
}

float QVDatabaseAttributeBrowserCell::sizeToFitWidth() const {
    Ref<Dictionary> attributes = stringAttributesForRepresentedObject(representedObject());
    float width = sizeWithAttributes(stringValue(), attributes.get()).width;
    // The image size is asked of the cell's actual class, so a subclass can change it, and it is
    // added whether or not this row has an image. With a title of 80 points, an image 16 wide and
    // a branch image 12 wide, a branch measures 80 + 16 + 10 + 12 = 118 and a leaf 106.
    width += metaclassCast<QVMergeTokenBrowserCell>(isa())->sizeForRepresentingImages().width + 10.0f;
    if (!isLeaf())
        if (Image* branch = branchImage()) width += branch->size().width;
    return width;
}

bool QVDatabaseAttributeBrowserCell::canDragOut() const {
    return isEnabled() && representingImage() != nullptr;
}

// A represented object that isn't a dictionary reads as an empty row: each key gives nil, and
// callers need no check of their own.
Object* QVDatabaseAttributeBrowserCell::rowValue(const char* key) const {
    auto* row = dynamicCast<Dictionary>(representedObject());
    return row ? row->objectForKey(key) : nullptr;
}

ZNRMergeToken* QVDatabaseAttributeBrowserCell::mergeToken() const {
    return dynamicCast<ZNRMergeToken>(rowValue(QVDatabaseAttributeBrowserCellMergeTokenKey));
}

std::string QVDatabaseAttributeBrowserCell::valueClassNameForImage() const {
    // The base class is asked only when there is a token, since a row without one has no value
    // class to show.
    return mergeToken() ? QVMergeTokenBrowserCell::valueClassNameForImage() : std::string();
}

void QVDatabaseAttributeBrowserCell::setCellAttributesForRepresentedObject(Object* object) {
    // A null object makes a leaf, so an empty row leads nowhere. The token is read from the
    // represented object, not from the argument, so that object must be set before this is called.
    setLeaf(!object || mergeToken());
}

Image* QVDatabaseAttributeBrowserCell::branchImage() const {
    bool toMany = false;
    // The token is tested first, so even a relationship shows no branch image once its row has
    // one.
    if (mergeToken() || !propertyIsRelationshipIsToMany(&toMany)) return nullptr;
    return databaseBranchImage(toMany);
}

Object* QVDatabaseAttributeBrowserCell::property() const {
    return rowValue(QVDatabaseAttributeBrowserCellPropertyKey);
}

// When the answer is false, toMany is left untouched, so callers must initialise it or look at the
// result first.
bool QVDatabaseAttributeBrowserCell::propertyIsRelationshipIsToMany(bool* toMany) const {
    Object* of = property();
    if (!QVPropertyIsRelationship(of)) return false;
    if (toMany) *toMany = QVPropertyIsToMany(of);
    return true;
}

std::string QVDatabaseAttributeBrowserCell::entityName() const {
    Object* name = rowValue(QVDatabaseAttributeBrowserCellEntityNameKey);
    return name ? name->description() : std::string();
}

std::string QVDatabaseAttributeBrowserCell::stringValue() const {
    if (ZNRMergeToken* token = mergeToken()) return token->displayName();
    Object* of = property();
    if (!of) return {};
    if (auto* known = dynamicCast<KLTProperty>(of)) {
        // An empty display name doesn't return here; it falls through to the title made from the
        // property's name.
        if (Ref<String> shown = known->displayName(); shown && !shown->string().empty()) return shown->string();
    } else if (static const SEL displayName("displayName"); of->respondsToSelector(displayName)) {
        if (Ref<Object> shown = of->performSelector(displayName)) return shown->description();
    }
    return ZNRMergeToken::displayNameForKey(QVPropertyName(of));
}

Ref<Array> QVDatabaseAttributeBrowserCell::pasteboardTypes() const {
    Ref<Array> types = QVMergeTokenBrowserCell::pasteboardTypes();
    if (!QVPropertyIsToMany(property())) return types;
    std::vector<std::string> all;
    for (std::size_t i = 0; i < types->count(); ++i) all.push_back(types->objectAtIndex(i)->description());
    // The base list may already hold the string type, and it must not be listed twice. The base
    // array itself is left unchanged.
    if (std::find(all.begin(), all.end(), NSStringPboardType) == all.end()) all.emplace_back(NSStringPboardType);
    return Array::withStrings(all);
}

void QVDatabaseAttributeBrowserCell::setDataForDragPasteboard(Pasteboard* pasteboard) {
    QVMergeTokenBrowserCell::setDataForDragPasteboard(pasteboard);
    // The condition must match the one in pasteboardTypes(), so that the text type is filled
    // whenever it was added there. Writing after the base class makes the name the text that
    // remains.
    if (pasteboard && QVPropertyIsToMany(property())) pasteboard->setString(QVPropertyName(property()), NSStringPboardType);
}
