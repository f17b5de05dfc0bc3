/*
 * Draws and serves the cells that stand for merge tokens, in the browser and while dragged. What a
 * cell shows is read from its represented token on each call, while badges, text attributes and
 * the font observer are shared by the whole class in one state object. Badges are built together
 * on first use and looked up by value class name. A drag takes its picture from the token's
 * template string and puts the token and its display name on the pasteboard. Without a token the
 * cell has an empty title and offers no drag types.
 */
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowserCell.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"

#include "QVKFoundation/Object+KLTObjectAdditions.h"
#include "QVKPreferences/KLTPreference.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenLayoutManager.h"
#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/MutableParagraphStyle.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/StringDrawing.h"
#include "foundation/files/Bundle.h"
#include "foundation/plist/PropertyListFiles.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <cmath>
#include <functional>

NS_DEFINE_CLASS(QVMergeTokenBrowserCell)

using namespace ns;

namespace {

// Value classes the engine has no name of its own for.
constexpr const char* tokenCellAttributedStringClass = "NSAttributedString";
constexpr const char* tokenCellPlainDateClass = "NSDate";

// Shared by all cells. A null member means not made yet, or dropped and to be made again at the
// next use; representingSize only grows.
struct TokenCellClassState {
    Ref<MutableDictionary> images;
    Size representingSize{};
    Ref<Dictionary> defaultAttributes;
    Ref<Dictionary> tokenImageAttributes;
    Ref<Object> fontObserver;
};

// A local static is constructed at the first call, so the state is ready even when static
// initialisation elsewhere reaches it early.
TokenCellClassState& tokenCellState() {
    static TokenCellClassState state;
    return state;
}

// Width and height grow apart from each other: after 36 x 14, a badge of 20 x 16 gives 36 x 16, a
// size no single badge need have.
void growRepresentingSize(Size size) {
    Size& grown = tokenCellState().representingSize;
    grown = {std::max(grown.width, size.width), std::max(grown.height, size.height)};
}

// Forgets the drag images' text attributes whenever the graphics' default font changes.
void observeDefaultFontPreference() {
    TokenCellClassState& state = tokenCellState();
    // The observer object doubles as the mark that the class is already registered, so building
    // many cells adds one observer.
    if (state.fontObserver) return;
    state.fontObserver = make<Object>();
    // The process reset empties the notification center: observe again after it.
    static bool resetAdded = false;
    // This flag outlives the reset, unlike fontObserver. The reset clears fontObserver so that the
    // next cell constructed registers again, and the flag keeps that second registration from
    // adding another reset handler. The badges and their size are left alone by the reset.
    if (!resetAdded) {
        resetAdded = true;
        addProcessReset([] {
            tokenCellState().fontObserver = nullptr;
            tokenCellState().tokenImageAttributes = nullptr;
        });
    }
    NotificationCenter::defaultCenter()->addObserver(
        state.fontObserver.get(), KLTPreferenceDidChangeNotification, nullptr, [](Notification* note) {
            Dictionary* info = note->userInfo();
            Object* name = info ? info->objectForKey("name") : nullptr;
            // The notification serves other preferences too; one without user info, without a name
            // or with another name leaves the cached attributes as they are.
            if (name && name->description() == "ZNRGraphicDefaultFont")
                QVMergeTokenBrowserCell::preferenceZNRGraphicDefaultFontDidChange(note);
        });
}

// The drawing runs at once, between locking and unlocking focus, and the function is not kept, so
// callers can capture their locals by reference.
Ref<Image> drawnImage(Size size, const std::function<void(Size)>& draw) {
    Ref<Image> image = make<Image>(size);
    image->lockFocus();
    draw(size);
    image->unlockFocus();
    return image;
}

} // namespace

// Selectors of several parts are spelled out because a C++ name cannot hold their colons. The
// badge table answers to both images and _images.
void QVMergeTokenBrowserCell::describeClass(ClassBuilder<QVMergeTokenBrowserCell>& b) {
    NS_METHODS(b, images, imageForClassName, makeTypeImageWithImage, defaultAttributes, hasMergeToken,
               mergeToken, valueClassNameForImage, tokenImageTextAttributes,
               preferenceZNRGraphicDefaultFontDidChange)
        .classMethod("setImage:forClassName:", &QVMergeTokenBrowserCell::setImageForClassName)
        .classMethod("makeImageForClassName:fromBundle:",
                     &QVMergeTokenBrowserCell::makeImageForClassNameFromBundle)
        .classMethod("makeImageForClassName:withAttributedString:",
                     &QVMergeTokenBrowserCell::makeImageForClassNameWithAttributedString)
        .classMethod("makeImageForClassName:withString:",
                     &QVMergeTokenBrowserCell::makeImageForClassNameWithString)
        .classMethod("makeImageForRelationshipType:fromBundle:",
                     &QVMergeTokenBrowserCell::makeImageForRelationshipTypeFromBundle)
        .classMethod("tokenImageWithString:textAttributes:",
                     &QVMergeTokenBrowserCell::tokenImageWithStringTextAttributes)
        .classMethod("_images", &QVMergeTokenBrowserCell::images)
        .method("_tokenCellRegularFont", &QVMergeTokenBrowserCell::tokenCellRegularFont)
        .method("_tokenCellBoldFont", &QVMergeTokenBrowserCell::tokenCellBoldFont);
}

// The default constructor comes through here too, but copy() uses the defaulted copy constructor
// and does not. The observer belongs to the class, so a copy needs none of its own.
QVMergeTokenBrowserCell::QVMergeTokenBrowserCell(const std::string& title) : KLTCustomBrowserCell(title) {
    observeDefaultFontPreference();
    setCanDragOut(true);
    setCanDragOutFromCellBody(true);
}

Size QVMergeTokenBrowserCell::Meta::sizeForRepresentingImages() const {
    // Called for its side effect: building the standard badges is what grows the size, which would
    // otherwise still be zero before the first badge is asked for.
    images();
    return tokenCellState().representingSize;
}

// ---- The badges

MutableDictionary* QVMergeTokenBrowserCell::images() {
    TokenCellClassState& state = tokenCellState();
    if (state.images) return state.images.get();
    // The table must be stored before any badge is made. Each maker ends in setImageForClassName,
    // which calls images() while the table is null, so filling it first and storing it afterwards
    // would recurse without end.
    state.images = make<MutableDictionary>();
    Bundle* bundle = Bundle::bundleForClass(QVMergeTokenSource::classObject());
    Ref<Object> list;
    if (auto path = bundle ? bundle->pathForResource("MergeTokenTypeStrings", "plist") : std::nullopt)
        list = propertyListWithContentsOfFile(*path);
    auto* texts = dynamicCast<Dictionary>(list.get());
    // Without the list, or without an entry in it, the badge shows the class name itself.
    auto textFor = [&](const std::string& className) {
        Object* text = texts ? texts->objectForKey(className) : nullptr;
        return text ? text->description() : className;
    };
    for (const char* name :
         {ZNRValueClassNameNumber, ZNRValueClassNameDecimalNumber, ZNRValueClassNameString})
        makeImageForClassNameWithString(name, textFor(name));
    makeImageForClassNameWithAttributedString(
        tokenCellAttributedStringClass,
        attributedStringTypeText(textFor(tokenCellAttributedStringClass)).get());
    // Both date names get an entry of their own, so a token reporting either one finds a date
    // badge and not the default.
    for (const char* name : {tokenCellPlainDateClass, ZNRValueClassNameDate, ZNRValueClassNameBoolean})
        makeImageForClassNameWithString(name, textFor(name));
    // This badge is a picture the bundle must hold: its absence raises, while a missing
    // relationship picture below is passed over.
    makeImageForClassNameFromBundle(ZNRValueClassNameImage, bundle);
    for (const char* name : {ZNRValueClassNameData, "NSArray", "Default"})
        makeImageForClassNameWithString(name, textFor(name));
    // Relationship badges share the table with the value classes, under the bare keys "ToOne" and
    // "ToMany".
    for (const char* type : {"ToOne", "ToMany"})
        makeImageForRelationshipTypeFromBundle(type, bundle);
    return state.images.get();
}

void QVMergeTokenBrowserCell::setImageForClassName(Image* image, const std::string& className) {
    // A maker whose picture could not be made passes null here, which leaves the table, and any
    // earlier badge of that name, as it was.
    if (!image) return;
    TokenCellClassState& state = tokenCellState();
    // The standard badges are built first. Otherwise a badge set before the first lookup would be
    // overwritten by the standard one of the same name.
    if (!state.images) images();
    state.images->setObjectForKey(image, className);
}

// Two different misses: an empty name means no badge at all, while a name the table does not know
// gets the "Default" badge.
Image* QVMergeTokenBrowserCell::imageForClassName(const std::string& className) {
    if (className.empty()) return nullptr;
    MutableDictionary* table = images();
    if (auto* image = dynamicCast<Image>(table->objectForKey(className))) return image;
    return dynamicCast<Image>(table->objectForKey("Default"));
}

Ref<Image> QVMergeTokenBrowserCell::makeTypeImageWithImage(Image* picture) {
    Size size = picture ? picture->size() : Size{};
    // A null picture counts as zero-sized. The null returned for it is ignored by
    // setImageForClassName, so no blank badge enters the table.
    if (size.width <= 0 || size.height <= 0) return nullptr;
    Ref<Image> badge = drawnImage(size, [&](Size whole) {
        Rect all{{0, 0}, whole};
        // The order matters: the picture goes on last, composited over the background and outline,
        // which show through where it is transparent.
        ZNRMergeTokenLayoutManager::drawMergeTokenBackgroundInRect(all);
        ZNRMergeTokenLayoutManager::drawMergeTokenOutlineInRect(all, 1.0f);
        picture->drawAtPoint({0, 0}, all, CompositeSourceOver, 1.0f);
    });
    // Badges show in the browser's flipped columns, where a flipped image stands upright.
    badge->setFlipped(true);
    return badge;
}

void QVMergeTokenBrowserCell::makeImageForClassNameFromBundle(const std::string& className, Bundle* bundle) {
    std::string name = "MergeTokenClass" + className;
    auto path = bundle ? bundle->pathForImageResource(name) : std::nullopt;
    Ref<Image> picture = path ? Image::initWithContentsOfFile(*path) : nullptr;
    // One test covers a null bundle, a missing resource and an unreadable file. Raising leaves the
    // method, so the picture is non-null below.
    if (!picture || !picture->isValid())
        raise(NSInternalInconsistencyException, "Can't find image %@ in bundle %@", className,
              bundle ? bundle->bundlePath() : std::string());
    growRepresentingSize(picture->size());
    setImageForClassName(makeTypeImageWithImage(picture.get()).get(), className);
}

// Half the difference between text and badge height, rounded up to a whole point, to centre the
// text. A height of 17 gives ceil(1.5) = 2, 14 gives 0 and 11 gives ceil(-1.5) = -1, which lowers
// the text.
float QVMergeTokenBrowserCell::textTypeImageRaise(float h) {
    return std::ceil((h - textTypeImageSize.height) * 0.5f);
}

void QVMergeTokenBrowserCell::makeImageForClassNameWithAttributedString(const std::string& className,
                                                                        AttributedString* text) {
    // Text badges have one fixed size however long the text is, and a null text still yields an
    // empty badge of that size.
    growRepresentingSize(textTypeImageSize);
    float raise = text ? textTypeImageRaise(text->size().height) : 0;
    Ref<Image> picture = drawnImage(textTypeImageSize, [&](Size size) {
        if (text) text->drawInRect(Rect{{0, raise}, size});
    });
    setImageForClassName(makeTypeImageWithImage(picture.get()).get(), className);
}

Ref<AttributedString> QVMergeTokenBrowserCell::attributedStringTypeText(const std::string& text) {
    Ref<MutableParagraphStyle> centred = make<MutableParagraphStyle>();
    centred->setAlignment(TextAlignment::Center);
    auto timesBold = [](float size) {
        Ref<MutableDictionary> attributes = make<MutableDictionary>();
        attributes->setObjectForKey(Font::fontWithNameSize("Times-Bold", size).get(), NSFontAttributeName);
        return attributes;
    };
    Ref<MutableAttributedString> styled = MutableAttributedString::with("");
    // Length and cuts are taken on the String, not on the bytes of the std::string, where a cut
    // could fall inside a multi-byte character.
    Ref<String> characters = String::with(text);
    std::size_t length = characters->length();
    // Three is the shortest text with a middle. "Text" becomes "T" at 13, "ex" at 11 and "t" at 9.
    // For shorter texts length - 2 would be zero or, being unsigned, wrap to a huge count.
    if (length >= 3) {
        auto part = [&](std::size_t from, std::size_t count) {
            return characters->substringWithRange(
                Range{static_cast<unsigned>(from), static_cast<unsigned>(count)});
        };
        styled->appendAttributedString(AttributedString::with(part(0, 1), timesBold(13).get()).get());
        styled->appendAttributedString(
            AttributedString::with(part(1, length - 2), timesBold(11).get()).get());
        styled->appendAttributedString(AttributedString::with(part(length - 1, 1), timesBold(9).get()).get());
    } else {
        styled->appendAttributedString(AttributedString::with(text, timesBold(11).get()).get());
    }
    // Added last and over the full length, so that the separately sized runs form one centred
    // paragraph.
    styled->addAttribute(NSParagraphStyleAttributeName, centred.get(),
                         Range{0, static_cast<unsigned>(styled->length())});
    return styled;
}

// Sets the text in a single 13-point run and leaves size, raise and drawing to the
// attributed-string maker, so both kinds of text badge line up.
void QVMergeTokenBrowserCell::makeImageForClassNameWithString(const std::string& className,
                                                              const std::string& text) {
    Ref<MutableParagraphStyle> centred = make<MutableParagraphStyle>();
    centred->setAlignment(TextAlignment::Center);
    Ref<MutableDictionary> attributes = make<MutableDictionary>();
    attributes->setObjectForKey(Font::fontWithNameSize("Times-Bold", 13).get(), NSFontAttributeName);
    attributes->setObjectForKey(centred.get(), NSParagraphStyleAttributeName);
    makeImageForClassNameWithAttributedString(className,
                                              AttributedString::with(text, attributes.get()).get());
}

void QVMergeTokenBrowserCell::makeImageForRelationshipTypeFromBundle(const std::string& type,
                                                                     Bundle* bundle) {
    // "ToOne" looks for "MergeTokenToOneRelationship". When the picture is missing nothing is
    // stored, and looking up that type then falls back to the "Default" badge.
    auto path = bundle ? bundle->pathForImageResource("MergeToken" + type + "Relationship") : std::nullopt;
    Ref<Image> picture = path ? Image::initWithContentsOfFile(*path) : nullptr;
    if (picture) growRepresentingSize(picture->size());
    setImageForClassName(makeTypeImageWithImage(picture.get()).get(), type);
}

// Takes the font from this class at the first call and keeps the dictionary. The shared state owns
// it; the caller gets a bare pointer.
Dictionary* QVMergeTokenBrowserCell::defaultAttributes() {
    TokenCellClassState& state = tokenCellState();
    if (!state.defaultAttributes) {
        Ref<MutableDictionary> attributes = make<MutableDictionary>();
        attributes->setObjectForKey(
            metaclassCast<QVMergeTokenBrowserCell>(classObject())->defaultFont().get(), NSFontAttributeName);
        state.defaultAttributes = Ref<Dictionary>(attributes.get());
    }
    return state.defaultAttributes.get();
}

void QVMergeTokenBrowserCell::preferenceZNRGraphicDefaultFontDidChange(Notification*) {
    // Dropping the cache is enough: the next drag image asks tokenImageTextAttributes, which
    // builds it again with the font then current.
    tokenCellState().tokenImageAttributes = nullptr;
}

// ---- Drag images

Point QVMergeTokenBrowserCell::tokenImageTextOrigin(Size imageSize, Size textSize) {
    // Rounded down so the text starts on whole points. Text of 39.4 x 11.2 in an image of 46 x 12
    // starts at floor(3.3) = 3 and floor(0.4) = 0.
    return {std::floor((imageSize.width - textSize.width) / 2),
            std::floor((imageSize.height - textSize.height) / 2)};
}

Ref<Image> QVMergeTokenBrowserCell::tokenImageWithStringTextAttributes(const std::string& text,
                                                                       Dictionary* attributes) {
    Size textSize = sizeWithAttributes(text, attributes);
    // The 6 extra points leave about 3 on either side of the text. A text without height still
    // gets an image one point high, since an empty image could not be drawn into.
    Size size{std::ceil(textSize.width) + 6.0f, std::ceil(textSize.height)};
    if (size.height <= 0) size.height = 1;
    return drawnImage(size, [&](Size whole) {
        // The token's look is painted first, as it would cover the text if drawn after it.
        ZNRMergeTokenLayoutManager::drawMergeTokenAppearanceInRect(Rect{{0, 0}, whole});
        drawAtPointWithAttributes(text, tokenImageTextOrigin(whole, textSize), attributes);
    });
}

Dictionary* QVMergeTokenBrowserCell::tokenImageTextAttributes() const {
    TokenCellClassState& state = tokenCellState();
    // The first cell to ask after a font change fills the cache for all cells, with the default
    // font of its own class. A later change releases the dictionary, so the pointer should not be
    // held across one.
    if (!state.tokenImageAttributes) {
        Ref<MutableDictionary> attributes = make<MutableDictionary>();
        attributes->setObjectForKey(metaclassCast<QVMergeTokenBrowserCell>(isa())->defaultFont().get(),
                                    NSFontAttributeName);
        attributes->setObjectForKey(Color::blackColor().get(), NSForegroundColorAttributeName);
        state.tokenImageAttributes = Ref<Dictionary>(attributes.get());
    }
    return state.tokenImageAttributes.get();
}

// ---- The token

ZNRMergeToken* QVMergeTokenBrowserCell::mergeToken() const {
    // Null when the represented object is missing or of another class; the methods below test for
    // that before using the token.
    return dynamicCast<ZNRMergeToken>(representedObject());
}

void QVMergeTokenBrowserCell::setCellAttributesForRepresentedObject(Object*) {
    // A token has nothing beneath it, so its row opens no further column. The object is not needed
    // here, as title and badge are read from the token when asked for.
    setLeaf(true);
}

std::string QVMergeTokenBrowserCell::stringValue() const {
    ZNRMergeToken* token = mergeToken();
    // Read from the token at each call, so a changed display name shows without the cell being set
    // again.
    return token ? token->displayName() : std::string();
}

Image* QVMergeTokenBrowserCell::representingImage() const {
    return imageForClassName(valueClassNameForImage());
}

// Subclasses can override this to choose another badge. The empty name of a cell without a token
// makes imageForClassName answer null, not the default badge.
std::string QVMergeTokenBrowserCell::valueClassNameForImage() const {
    ZNRMergeToken* token = mergeToken();
    return token ? token->valueClassName() : std::string();
}

Ref<Font> QVMergeTokenBrowserCell::tokenCellRegularFont() const {
    KLTDeprecatedMethodWithoutNote(this, SEL("_tokenCellRegularFont"));
    return metaclassCast<QVMergeTokenBrowserCell>(isa())->defaultFont();
}

Ref<Font> QVMergeTokenBrowserCell::tokenCellBoldFont() const {
    KLTDeprecatedMethodWithoutNote(this, SEL("_tokenCellBoldFont"));
    return Font::boldSystemFontOfSize(Font::smallSystemFontSize());
}

Ref<Image> QVMergeTokenBrowserCell::draggedImageWithFrame(Rect) {
    ZNRMergeToken* token = mergeToken();
    // A cell without a token drags its badge, if it has one. With a token the image shows the
    // template string, not the display name seen in the row.
    if (!token) return Ref<Image>(representingImage());
    return tokenImageWithStringTextAttributes(token->formattedTemplateString(), tokenImageTextAttributes());
}

Ref<Array> QVMergeTokenBrowserCell::pasteboardTypes() const {
    // The types offered here must agree with what setDataForDragPasteboard writes; both give
    // nothing when there is no token.
    if (!mergeToken()) return make<Array>();
    return Array::withStrings({QuiveraEngineMergeTokenPasteboardType, NSStringPboardType});
}

void QVMergeTokenBrowserCell::setDataForDragPasteboard(Pasteboard* pasteboard) {
    ZNRMergeToken* token = mergeToken();
    if (!token || !pasteboard) return;
    token->writeToPasteboard(pasteboard);
    // Written after the token's own data, so the plain text on the pasteboard ends up as the
    // display name.
    pasteboard->setString(token->displayName(), NSStringPboardType);
}
