/*
 * Runs a sheet that edits the paper size of a private copy of a print info. The factory loads a
 * list of aspect ratios, each with standard sizes, then a nib built in code whose outlets and
 * actions connect the controls to this controller. A control's action computes a size, stores it
 * in the print info and calls revert, which redraws the controls from what the print info then
 * holds; a newly chosen ratio only refreshes the size list and the OK button. The delegate given
 * at the start is told the outcome, and the sheet object holds a reference to itself while it
 * runs.
 */
#include "QuiveraUI/documents/sheets/KLTCustomPaperSize.h"
#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/sheets/QVDocumentSheetPanel.h"

#include "QuiveraUI/QuiveraUIFramework.h"
#include "QuiveraUI/documents/sheets/KLTCustomPaperSizeView.h"

#include "QVKFoundation/appkit/Bundle+KLTNibLoading.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/units/ZNRMeasurementUnit.h"
#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/ButtonCell.h"
#include "appkit/Matrix.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/Panel.h"
#include "appkit/PopUpButton.h"
#include "appkit/PrintInfo.h"
#include "appkit/SelectorCall.h"
#include "appkit/TextField.h"
#include "foundation/files/Bundle.h"
#include "foundation/plist/PropertyListFiles.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <cmath>
#include <cstdlib>

NS_DEFINE_CLASS(KLTCustomPaperSize)

using namespace ns;

namespace {

// Serves both as the name the nib is registered and loaded under and as the error text when
// loading fails.
constexpr const char* paperSizeNibName = "KLTCustomPaperSize";

std::string paperSizeString(const char* key, const char* english) {
    return QVLocalizedString(key, "CustomPaperSize", english);
}

// A number, or text read as one; 0 for anything else.
float paperSizeFloat(Object* value) {
    // Text is read from its start, so "8.5" gives 8.5 and text that begins with no number gives 0.
    // The ratio code takes a 0 side to mean that the entry has no fixed proportions.
    if (!value) return 0;
    if (const std::string* text = value->textIfString()) return std::strtof(text->c_str(), nullptr);
    return fromObject<float>(value);
}

// A null dictionary, a missing key and a value that is not text all give the empty string, so
// callers test only for empty and can pass the result of a failed cast.
std::string paperSizeText(Dictionary* dictionary, const char* key) {
    Object* value = dictionary ? dictionary->objectForKey(key) : nullptr;
    const std::string* text = value ? value->textIfString() : nullptr;
    return text ? *text : std::string();
}

// Null when there is no ratio or its "sizes" is not an array. Such a ratio is disabled in the
// pop-up and skipped by the ratio search.
Array* paperSizeSizes(Dictionary* ratio) {
    return ratio ? dynamicCast<Array>(ratio->objectForKey("sizes")) : nullptr;
}

Ref<TextField> paperSizeLabel(View* parent, Rect frame, const std::string& text) {
    Ref<TextField> label = TextField::labelWithString(text, frame);
    parent->addSubview(label.get());
    return label;
}

// The sheet: the controls view inside a container, with Cancel and OK below.
void buildPaperSizeNib(NibBuilder& nib) {
    // The lowest 56 units belong to the buttons, which leaves 270 - 56 = 214 for the container and
    // for the controls view that fills it.
    constexpr float width = 440, height = 270;
    Ref<Panel> panel = Panel::withContentRect(MakeRect(0, 0, width, height), TitledWindowMask);
    // The panel's lifetime is governed by the references to it, so closing it must not release it
    // as well.
    panel->setReleasedWhenClosed(false);
    // Named as the menu item that opens it, for window managers that show a sheet's title.
    panel->setTitle(QVLocalizedString("Paper Size", "CustomPaperSize"));
    Ref<View> content = make<View>(MakeRect(0, 0, width, height));
    panel->setContentView(content.get());
    Ref<View> container = make<View>(MakeRect(0, 56, width, height - 56));
    content->addSubview(container.get());
    const QVDocumentSheetPanel::SheetButtons buttons =
        QVDocumentSheetPanel::addSheetButtons(content.get(), width, "OK");

    Ref<KLTCustomPaperSizeView> view = make<KLTCustomPaperSizeView>(MakeRect(0, 0, width, height - 56));
    paperSizeLabel(view.get(), MakeRect(16, 180, 110, 20), "Aspect ratio:");
    Ref<PopUpButton> ratios = PopUpButton::withFrame(MakeRect(130, 176, 200, 26), false);
    view->addSubview(ratios.get());
    Ref<PopUpButton> sizes = PopUpButton::withFrame(MakeRect(130, 144, 200, 26), true);
    // In a pull-down the first item is the title shown on the button, not a choice.
    // revertDefaultSizesPullDown keeps this item and replaces what follows it.
    sizes->addItemWithTitle("Standard Sizes");
    view->addSubview(sizes.get());
    Ref<TextField> description = paperSizeLabel(view.get(), MakeRect(130, 118, 290, 20), "");
    paperSizeLabel(view.get(), MakeRect(16, 88, 110, 20), "Width:");
    Ref<TextField> widthField = make<TextField>(MakeRect(130, 86, 100, 22));
    view->addSubview(widthField.get());
    paperSizeLabel(view.get(), MakeRect(16, 58, 110, 20), "Height:");
    Ref<TextField> heightField = make<TextField>(MakeRect(130, 56, 100, 22));
    view->addSubview(heightField.get());
    Ref<ButtonCell> radio = make<ButtonCell>();
    radio->setButtonType(RadioButton);
    Ref<Matrix> orientation = make<Matrix>(MakeRect(260, 56, 140, 52));
    // renewRows makes its cells from the prototype, so the radio cell has to be in place before
    // the two rows are created.
    orientation->setPrototype(radio.get());
    orientation->setMode(RadioModeMatrix);
    orientation->setCellSize({140, 24});
    orientation->renewRows(2, 1);
    orientation->cellAtRow(0, 0)->setTitle("Portrait");
    orientation->cellAtRow(1, 0)->setTitle("Landscape");
    // revert selects a cell by the print info's orientation value, so the tags must equal those
    // values: 0 for portrait, 1 for landscape.
    orientation->cellAtRow(1, 0)->setTag(1);
    orientation->cellAtRow(0, 0)->setTag(0);
    view->addSubview(orientation.get());
    Ref<TextField> message = paperSizeLabel(view.get(), MakeRect(16, 16, 400, 32), "");

    // The controls view is a top-level object of its own because it is not inside the panel yet;
    // awakeFromNib puts it into the container.
    nib.add(panel);
    nib.add(view);
    nib.outlet(&KLTCustomPaperSize::setWindow, panel.get());
    nib.outlet(&KLTCustomPaperSize::setWindowAccessoryView, container.get());
    nib.outlet(&KLTCustomPaperSize::setOkButton, buttons.ok);
    nib.outlet(&KLTCustomPaperSize::setCancelButton, buttons.cancel);
    nib.outlet(&KLTCustomPaperSize::setView, view.get());
    nib.outlet(&KLTCustomPaperSize::setAspectRatioPopUp, ratios.get());
    nib.outlet(&KLTCustomPaperSize::setDefaultSizesPullDown, sizes.get());
    nib.outlet(&KLTCustomPaperSize::setSizeDescriptionField, description.get());
    nib.outlet(&KLTCustomPaperSize::setOrientationMatrix, orientation.get());
    nib.outlet(&KLTCustomPaperSize::setWidthField, widthField.get());
    nib.outlet(&KLTCustomPaperSize::setHeightField, heightField.get());
    nib.outlet(&KLTCustomPaperSize::setMessageField, message.get());
    nib.action(buttons.ok, NS_ACTION(KLTCustomPaperSize::sheetOKAction));
    nib.action(buttons.cancel, NS_ACTION(KLTCustomPaperSize::sheetCancelAction));
    nib.action(ratios.get(), NS_ACTION(KLTCustomPaperSize::setAspectRatio));
    nib.action(sizes.get(), NS_ACTION(KLTCustomPaperSize::setPaperSize));
    nib.action(widthField.get(), NS_ACTION(KLTCustomPaperSize::setPaperWidth));
    nib.action(heightField.get(), NS_ACTION(KLTCustomPaperSize::setPaperHeight));
    nib.action(orientation.get(), NS_ACTION(KLTCustomPaperSize::setOrientation));
}

} // namespace

void KLTCustomPaperSize::describeClass(ClassBuilder<KLTCustomPaperSize>& b) {
    NS_METHODS(b, sheetOKAction, sheetCancelAction, printInfo, view, numberOfRatios, ratioAtIndex,
               selectedRatioValue, displayedRatioName, displayedRatioValue, aspectRatio, setAspectRatio,
               setPaperSize, setPaperWidth, setPaperHeight, setOrientation, setMessage, revert,
               revertDefaultSizesPullDown, updateOKButton, validateMenuItem, controlTextDidChange, awakeFromNib,
               shouldUseNameForRatio)
        .classMethod("customPaperSizeWithDocument:", +[](ZNRDocument* document) {
            // Callers by selector give only the document; the bundle and the error pointer take
            // their default values.
            return customPaperSizeWithDocument(document);
        })
        .method("beginSheetWithPrintInfo:modalForWindow:delegate:didEndSelector:contextInfo:",
                &KLTCustomPaperSize::beginSheetWithPrintInfo)
        .method("sheetDidEnd:returnCode:contextInfo:", &KLTCustomPaperSize::sheetDidEnd)
        NS_MEMBERS(ratioDictionaryWithName, ratioSizeWithName, ratioValueWithName, sizeFromDictionary)
        .method("sizeIndexFromAspectDictionary:forSize:", &KLTCustomPaperSize::sizeIndexFromAspectDictionaryForSize)
        NS_MEMBERS(aspectRatioIndexForSize, revertSizeFieldsWithSize, setPrintInfoPaperSize,
                   selectedRatioDictionary)
        .property("selectedRatioName", &KLTCustomPaperSize::selectedRatioName,
                  &KLTCustomPaperSize::setSelectedRatioName);
}

// Returns null when the ratio list or the nib cannot be loaded, and then stores in `error`, if
// given, the path or name of what failed. The names file is optional and its failure is only
// logged.
Ref<KLTCustomPaperSize> KLTCustomPaperSize::customPaperSizeWithDocument(ZNRDocument* document, Bundle* bundle,
                                                                      std::string* error) {
    if (!bundle) bundle = metaclassCast<QuiveraUIFramework>(QuiveraUIFramework::classObject())->bundle();
    Ref<KLTCustomPaperSize> sheet = make<KLTCustomPaperSize>();
    sheet->document_ = document;
    std::optional<std::string> path = bundle ? bundle->pathForResource(propertiesResource, "plist") : std::nullopt;
    std::string shownPath = path ? *path : std::string(propertiesResource) + ".plist";
    try {
        // A property list whose root is not an array casts to null and so ends in the same failure
        // as a missing or unreadable file.
        if (path) sheet->properties_ = Ref<Array>(dynamicCast<Array>(propertyListWithContentsOfFile(*path).get()));
    } catch (const Exception&) {
        sheet->properties_ = nullptr;
    }
    if (!sheet->properties_) {
        Log("%@ - Can't load %@", classObject()->name(), shownPath);
        if (error) *error = shownPath;
        return nullptr;
    }
    // The names only change titles: without them ratios show their keys.
    if (std::optional<std::string> names = bundle->pathForResource(namesResource, "plist")) {
        // The bundle cannot be null here, since the ratio list was found through it. If reading
        // throws, names_ stays null and fillAspectRatioPopUp shows the keys in upper case.
        try {
            sheet->names_ = Ref<Dictionary>(dynamicCast<Dictionary>(propertyListWithContentsOfFile(*names).get()));
        } catch (const Exception&) {
            Log("%@ - Can't load %@", classObject()->name(), *names);
        }
    }
    // The registration is shared by all sheets, so only the first one made registers the builder.
    if (!Nib::isRegistered(paperSizeNibName)) Nib::registerNib(paperSizeNibName, &buildPaperSizeNib);
    // Loading with the sheet as owner fills its outlets. The window is checked too, because
    // beginning and ending the sheet both need it.
    if (!KLTLoadWithAlertNibNamed(paperSizeNibName, sheet.get()) || !sheet->window_) {
        if (error) *error = paperSizeNibName;
        return nullptr;
    }
    return sheet;
}

KLTCustomPaperSize::~KLTCustomPaperSize() = default;

// The nib's outlets call these setters while it loads, and each keeps a reference to its object.
// The code below still tests most controls for null, so a nib that leaves one out loses only that
// control's part.
void KLTCustomPaperSize::setWindow(Window* window) { window_ = Ref<Window>(window); }
void KLTCustomPaperSize::setWindowAccessoryView(View* view) { windowAccessoryView_ = Ref<View>(view); }
void KLTCustomPaperSize::setOkButton(Button* button) { okButton_ = Ref<Button>(button); }
void KLTCustomPaperSize::setCancelButton(Button* button) { cancelButton_ = Ref<Button>(button); }
void KLTCustomPaperSize::setView(KLTCustomPaperSizeView* view) { view_ = Ref<KLTCustomPaperSizeView>(view); }
void KLTCustomPaperSize::setAspectRatioPopUp(PopUpButton* popUp) { aspectRatioPopUp_ = Ref<PopUpButton>(popUp); }
void KLTCustomPaperSize::setDefaultSizesPullDown(PopUpButton* pullDown) {
    defaultSizesPullDown_ = Ref<PopUpButton>(pullDown);
}
void KLTCustomPaperSize::setSizeDescriptionField(TextField* field) { sizeDescriptionField_ = Ref<TextField>(field); }
void KLTCustomPaperSize::setOrientationMatrix(Matrix* matrix) { orientationMatrix_ = Ref<Matrix>(matrix); }
void KLTCustomPaperSize::setWidthField(TextField* field) { widthField_ = Ref<TextField>(field); }
void KLTCustomPaperSize::setHeightField(TextField* field) { heightField_ = Ref<TextField>(field); }
void KLTCustomPaperSize::setMessageField(TextField* field) { messageField_ = Ref<TextField>(field); }

void KLTCustomPaperSize::awakeFromNib() {
    // Runs once the outlets are set. The ratio list must already be loaded by then, because the
    // pop-up is filled from it here; the factory keeps that order.
    if (view_) {
        view_->setController(this);
        if (windowAccessoryView_) {
            view_->setFrame(windowAccessoryView_->bounds());
            windowAccessoryView_->addSubview(view_.get());
        }
    }
    if (widthField_) widthField_->setDelegate(this);
    if (heightField_) heightField_->setDelegate(this);
    // With automatic enabling the menu would decide the state of its items itself and override
    // what fillAspectRatioPopUp sets.
    if (aspectRatioPopUp_) aspectRatioPopUp_->setAutoenablesItems(false);
    if (defaultSizesPullDown_) defaultSizesPullDown_->setAutoenablesItems(false);
    fillAspectRatioPopUp();
    setMessage("");
}

void KLTCustomPaperSize::fillAspectRatioPopUp() {
    if (!aspectRatioPopUp_) return;
    Menu* menu = aspectRatioPopUp_->menu();
    // Change messages are held back while the items are replaced, so the button is not updated for
    // each one; they must be switched on again at the end.
    menu->setMenuChangedMessagesEnabled(false);
    aspectRatioPopUp_->removeAllItems();
    // Every entry gets an item, even a malformed one, which appears disabled. Item indexes
    // therefore equal ratio indexes, and revert relies on this when it selects the item for an
    // index found by aspectRatioIndexForSize.
    for (long i = 0; i < numberOfRatios(); ++i) {
        Ref<Dictionary> ratio = ratioAtIndex(i);
        std::string name = paperSizeText(ratio.get(), "name");
        std::string title;
        if (!name.empty()) {
            Object* shown = names_ ? names_->objectForKey(name) : nullptr;
            title = shown && shown->textIfString() ? *shown->textIfString() : String::with(name)->uppercaseString();
        }
        MenuItem* item = menu->addItemWithTitle(title, SEL(), "");
        // The item carries its ratio dictionary; aspectRatio, displayedRatioName and the size list
        // read the chosen ratio from there.
        item->setRepresentedObject(ratio.get());
        item->setEnabled(!name.empty() && paperSizeSizes(ratio.get()));
    }
    menu->setMenuChangedMessagesEnabled(true);
}

// ---- The ratio list ---------------------------------------------------------

long KLTCustomPaperSize::numberOfRatios() const { return properties_ ? static_cast<long>(properties_->count()) : 0; }

// Never returns null: an index out of range or an entry that is no dictionary gives a new empty
// dictionary, in which lookups find nothing.
Ref<Dictionary> KLTCustomPaperSize::ratioAtIndex(long index) const {
    if (index >= 0 && index < numberOfRatios())
        if (auto* ratio = dynamicCast<Dictionary>(properties_->objectAtIndex(static_cast<std::size_t>(index))))
            return Ref<Dictionary>(ratio);
    return make<Dictionary>();
}

// The first entry with the name wins. The result belongs to properties_ and is not retained for
// the caller. An empty name is refused at once, since entries without a name would otherwise match
// it.
Dictionary* KLTCustomPaperSize::ratioDictionaryWithName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (long i = 0; i < numberOfRatios(); ++i)
        if (auto* ratio = dynamicCast<Dictionary>(properties_->objectAtIndex(static_cast<std::size_t>(i))))
            if (paperSizeText(ratio, "name") == name) return ratio;
    return nullptr;
}

// Gives the proportions, not a paper size: aspects 4 and 3 give {4, 3}, and ratioValueWithName
// turns that into 1.333. An unknown name or a zero side gives an empty size.
Size KLTCustomPaperSize::ratioSizeWithName(const std::string& name) const {
    Dictionary* ratio = ratioDictionaryWithName(name);
    if (!ratio) return {};
    float width = paperSizeFloat(ratio->objectForKey("widthAspect"));
    float height = paperSizeFloat(ratio->objectForKey("heightAspect"));
    return width == 0 || height == 0 ? Size{} : Size{width, height};
}

float KLTCustomPaperSize::ratioValueWithName(const std::string& name) const {
    Size size = ratioSizeWithName(name);
    return size.height == 0 ? 0.0f : size.width / size.height;
}

// The "displayed" values come from the item selected in the pop-up. They can differ from
// selectedRatioName_, which the pop-up's action leaves alone.
std::string KLTCustomPaperSize::displayedRatioName() const {
    MenuItem* item = aspectRatioPopUp_ ? aspectRatioPopUp_->selectedItem() : nullptr;
    return paperSizeText(item ? dynamicCast<Dictionary>(item->representedObject()) : nullptr, "name");
}

float KLTCustomPaperSize::displayedRatioValue() const {
    Size ratio = aspectRatio();
    return ratio.height == 0 ? 0.0f : ratio.width / ratio.height;
}

// An empty size means that no ratio is selected or that it has no fixed proportions; setPaperWidth
// and setPaperHeight then leave the other side as it was.
Size KLTCustomPaperSize::aspectRatio() const {
    MenuItem* item = aspectRatioPopUp_ ? aspectRatioPopUp_->selectedItem() : nullptr;
    auto* ratio = item ? dynamicCast<Dictionary>(item->representedObject()) : nullptr;
    if (!ratio) return {};
    float width = paperSizeFloat(ratio->objectForKey("widthAspect"));
    float height = paperSizeFloat(ratio->objectForKey("heightAspect"));
    return width == 0 || height == 0 ? Size{} : Size{width, height};
}

// The unit is appended to each number before the document reads it, so "210" with units "mm" is
// read as "210mm". That is about 595.28 points and rounds to 595. Whole numbers are what lets
// sizes be compared with == later.
Size KLTCustomPaperSize::sizeFromDictionary(Dictionary* size) const {
    ZNRDocument* document = document_.get();
    if (!size || !document) return {};
    std::string units = paperSizeText(size, "units");
    // A size the document cannot read as a measurement is no size; it matches nothing.
    try {
        float width = document->naturalMeasurementFromString(paperSizeText(size, "width") + units);
        float height = document->naturalMeasurementFromString(paperSizeText(size, "height") + units);
        return {std::round(width), std::round(height)};
    } catch (const Exception&) {
        return {};
    }
}

// The comparison is exact and the order of the sides counts: paper of 792 by 612 does not match an
// entry of 612 by 792, although aspectRatioIndexForSize accepts their ratio either way up.
long KLTCustomPaperSize::sizeIndexFromAspectDictionaryForSize(Dictionary* ratio, Size size) const {
    Array* sizes = paperSizeSizes(ratio);
    for (std::size_t i = 0; sizes && i < sizes->count(); ++i)
        if (sizeFromDictionary(dynamicCast<Dictionary>(sizes->objectAtIndex(i))) == size) return static_cast<long>(i);
    return NotFound;
}

// The tolerance is half a percent and the same in both directions. It absorbs the rounding of
// sizes to whole points: 595 / 842 is 0.7067 and agrees with 0.7071. For 1.333 the upper limit is
// about 1.3397, so 1.339 agrees and 1.35 does not.
bool KLTCustomPaperSize::ratiosAgree(double a, double b) {
    if (a == b) return true;
    if (a == 0 || b == 0) return false;
    return a <= b * 1.005 && b <= a * 1.005;
}

// An entry that lists the very size wins at once. Otherwise the result is an entry whose ratio
// agrees upright or turned, so 768 by 1024 (0.75) finds a 4 to 3 entry, or else an entry without
// proportions. NotFound means none of these exist.
long KLTCustomPaperSize::aspectRatioIndexForSize(Size size) const {
    float ratio = size.height == 0 ? 0.0f : size.width / size.height;
    long candidate = NotFound;
    for (long i = 0; i < numberOfRatios(); ++i) {
        Ref<Dictionary> entry = ratioAtIndex(i);
        std::string name = paperSizeText(entry.get(), "name");
        if (name.empty() || !paperSizeSizes(entry.get())) continue;
        float widthAspect = paperSizeFloat(entry->objectForKey("widthAspect"));
        float heightAspect = paperSizeFloat(entry->objectForKey("heightAspect"));
        // An entry with sizes but no proportions takes any paper, but only if no ratio before it
        // agreed. It also ends the search, so entries placed after it are not reached; its
        // position in the list matters.
        if (widthAspect == 0 || heightAspect == 0) return candidate != NotFound ? candidate : i;
        if (!ratiosAgree(ratio, widthAspect / heightAspect) && !ratiosAgree(ratio, heightAspect / widthAspect))
            continue;
        if (sizeIndexFromAspectDictionaryForSize(entry.get(), size) != NotFound) return i;
        // Later agreeing entries replace earlier ones. If entries 0 and 2 both agree and neither
        // lists the size, the result is 2.
        candidate = i;
    }
    return candidate;
}

bool KLTCustomPaperSize::shouldUseNameForRatio(Dictionary* ratio) {
    // Only the exact text "YES" counts; a missing value or another spelling means no.
    return paperSizeText(ratio, "useName") == "YES";
}

// ---- Reverting ----------------------------------------------------------------

void KLTCustomPaperSize::revert() {
    if (!printInfo_) return;
    Size size = printInfo_->paperSize();
    // The ratio is derived from the paper only while no name is set. After that the pop-up stays
    // where the user put it, even when a new size would fit another ratio better.
    if (selectedRatioName_.empty()) {
        long index = aspectRatioIndexForSize(size);
        if (index != NotFound) {
            if (aspectRatioPopUp_) aspectRatioPopUp_->selectItemAtIndex(index);
            selectedRatioName_ = paperSizeText(ratioAtIndex(index).get(), "name");
        }
    }
    // The orientation matrix shows the paper's orientation.
    if (orientationMatrix_) orientationMatrix_->selectCellWithTag(printInfo_->orientation());
    // The order matters: the size list is built from the pop-up's selected item, so the ratio must
    // be selected first. The OK button compares that ratio with the paper size.
    revertDefaultSizesPullDown();
    revertSizeFieldsWithSize(size);
    updateOKButton();
}

void KLTCustomPaperSize::revertDefaultSizesPullDown() {
    if (!defaultSizesPullDown_) return;
    Menu* menu = defaultSizesPullDown_->menu();
    menu->setMenuChangedMessagesEnabled(false);
    while (defaultSizesPullDown_->numberOfItems() > 1)
        defaultSizesPullDown_->removeItemAtIndex(defaultSizesPullDown_->numberOfItems() - 1);
    MenuItem* selected = aspectRatioPopUp_ ? aspectRatioPopUp_->selectedItem() : nullptr;
    auto* ratio = selected ? dynamicCast<Dictionary>(selected->representedObject()) : nullptr;
    Array* sizes = paperSizeSizes(ratio);
    // The ratio may be null here; the helpers accept that, and the list is then left with its
    // title alone and disabled.
    bool useName = shouldUseNameForRatio(ratio);
    for (std::size_t i = 0; sizes && i < sizes->count(); ++i) {
        auto* size = dynamicCast<Dictionary>(sizes->objectAtIndex(i));
        std::string text = ZNRMeasurementUnit::stringFromSizeUnitName(sizeFromDictionary(size),
                                                                     paperSizeText(size, "units"));
        std::string name = paperSizeText(size, "name");
        // With names in use an item shows the name followed by the measurements. An entry without
        // a name shows the measurements only.
        MenuItem* item = menu->addItemWithTitle(useName && !name.empty() ? format("%@ %@", name, text) : text,
                                                SEL(), "");
        // setPaperSize reads the chosen size from this dictionary, not from the item's title.
        item->setRepresentedObject(size);
    }
    menu->setMenuChangedMessagesEnabled(true);
    defaultSizesPullDown_->setEnabled(sizes && sizes->count() > 0);
}

void KLTCustomPaperSize::revertSizeFieldsWithSize(Size size) {
    std::string description;
    // The whole ratio list is searched, not just the ratio in the pop-up. The description stays
    // empty unless the size is one of the listed ones, which also clears the text of an earlier
    // size.
    long index = aspectRatioIndexForSize(size);
    if (index != NotFound) {
        Ref<Dictionary> ratio = ratioAtIndex(index);
        long sizeIndex = sizeIndexFromAspectDictionaryForSize(ratio.get(), size);
        if (sizeIndex != NotFound) {
            // The sizes array cannot be null here, because an index was just found in it.
            auto* entry = dynamicCast<Dictionary>(paperSizeSizes(ratio.get())->objectAtIndex(sizeIndex));
            description = shouldUseNameForRatio(ratio.get())
                              ? paperSizeText(entry, "name")
                              : ZNRMeasurementUnit::stringFromSizeUnitName(size, paperSizeText(entry, "units"));
        }
    }
    if (sizeDescriptionField_) sizeDescriptionField_->setStringValue(description);
    ZNRDocument* document = document_.get();
    // The fields need the document to format a measurement; without one they keep their text.
    if (!document) return;
    if (widthField_) widthField_->setStringValue(document->stringFromNaturalMeasurement(size.width));
    if (heightField_) heightField_->setStringValue(document->stringFromNaturalMeasurement(size.height));
}

void KLTCustomPaperSize::updateOKButton() {
    if (!okButton_ || !printInfo_) return;
    Size size = printInfo_->paperSize();
    // The button is disabled only when paper and ratio are both known and disagree. Paper of 612
    // by 792 is 0.773, so choosing a 4 to 3 ratio (1.333) disables it until a fitting size is set.
    // A ratio without proportions has the value 0 and never disables it.
    float displayed = displayedRatioValue();
    // Only the upright ratio counts here, unlike the ratio search.
    bool disagrees = size.width > 0 && size.height > 0 && !selectedRatioName_.empty() && displayed != 0 &&
                     !ratiosAgree(size.width / size.height, displayed);
    okButton_->setEnabled(!disagrees);
}

// ---- Changing the size ----------------------------------------------------------

void KLTCustomPaperSize::setMessage(const std::string& message) {
    if (!messageField_) return;
    messageField_->setStringValue(message);
    // An empty message clears the field, and there is then nothing to select; a shown message can
    // be selected and copied.
    messageField_->setSelectable(!message.empty());
}

void KLTCustomPaperSize::setPrintInfoPaperSize(Size size) {
    if (!printInfo_) return;
    printInfo_->setPaperSize(size);
    // The print info may hold something other than what it was given, so the size is read back.
    // The callers then run revert, which puts the size really held into the fields while the
    // message stays. An accepted size clears any earlier message.
    if (printInfo_->paperSize() != size) {
        Beep();
        Log("printInfo didn't accept size %@ during %@ %@", format("{%g, %g}", size.width, size.height),
            isa()->name(), std::string("setPrintInfoPaperSize:"));
        setMessage(paperSizeString("Size not acceptable", "Size not acceptable"));
    } else {
        setMessage("");
    }
}

void KLTCustomPaperSize::setAspectRatio(Object*) {
    // The paper keeps its size here. The new ratio takes effect when a size is picked or a side is
    // entered, and until then the OK button shows whether paper and ratio fit.
    revertDefaultSizesPullDown();
    updateOKButton();
}

void KLTCustomPaperSize::setPaperSize(Object*) {
    MenuItem* item = defaultSizesPullDown_ ? defaultSizesPullDown_->selectedItem() : nullptr;
    // The title item carries no dictionary, so choosing it leaves the paper alone; the controls
    // are refreshed in either case.
    if (auto* size = item ? dynamicCast<Dictionary>(item->representedObject()) : nullptr)
        setPrintInfoPaperSize(sizeFromDictionary(size));
    revert();
}

bool KLTCustomPaperSize::readPaperSide(TextField* field, const char* messageKey, const char* defaultMessage,
                                       float* points) {
    ZNRDocument* document = document_.get();
    std::string text = field ? field->stringValue() : std::string();
    *points = 0;
    // Text that is no measurement is refused like a zero one.
    try {
        if (document) *points = document->naturalMeasurementFromString(text);
    } catch (const Exception&) {
        *points = 0;
    }
    // Zero, negative, infinite and unreadable input are all refused, as is any input when there is
    // no document. On refusal the message quotes the text as typed, and `points` is not to be
    // used.
    if (*points > 0 && std::isfinite(*points)) return true;
    setMessage(format(paperSizeString(messageKey, defaultMessage), text));
    return false;
}

void KLTCustomPaperSize::setOrderedPaperSize(float width, float height) {
    // Callers must have checked printInfo_. The sides are exchanged to suit the current
    // orientation: 800 by 600 entered in portrait is stored as 600 by 800. Equal sides stay as
    // they are, and an unknown orientation is logged and the sides are used as given.
    int orientation = printInfo_->orientationInt();
    if (orientation == PortraitOrientation) {
        if (width > height) std::swap(width, height);
    } else if (orientation == LandscapeOrientation) {
        if (width < height) std::swap(width, height);
    } else {
        Log("Unknown orientation %d", orientation);
    }
    setPrintInfoPaperSize({width, height});
}

void KLTCustomPaperSize::setPaperWidth(Object*) {
    if (!printInfo_) return;
    float width = 0;
    // A refused entry returns without revert, so the typed text stays in the field beside the
    // message and can be corrected.
    if (!readPaperSide(widthField_.get(), "Paper width error message", "Paper width (%@) must be greater than 0",
                       &width))
        return;
    float height = printInfo_->paperSize().height;
    Size ratio = aspectRatio();
    // The other side follows the displayed ratio, rounded to a whole number: with 4 to 3, a width
    // of 800 gives 800 / 4 * 3 = 600. Without proportions the paper's present height is kept.
    if (ratio.width != 0 && ratio.height != 0) height = std::round(width / ratio.width * ratio.height);
    setOrderedPaperSize(width, height);
    revert();
}

void KLTCustomPaperSize::setPaperHeight(Object*) {
    if (!printInfo_) return;
    float height = 0;
    if (!readPaperSide(heightField_.get(), "Paper height error message", "Paper height (%@) must be greater than 0",
                       &height))
        return;
    float width = printInfo_->paperSize().width;
    Size ratio = aspectRatio();
    // The reverse of setPaperWidth: with 4 to 3, a height of 600 gives a width of 600 / 3 * 4 =
    // 800.
    if (ratio.width != 0 && ratio.height != 0) width = std::round(height / ratio.height * ratio.width);
    setOrderedPaperSize(width, height);
    revert();
}

bool KLTCustomPaperSize::validateMenuItem(MenuItem* item) {
    Log("%@ %@ %@ %@", isa()->name(), std::string("validateMenuItem:"), item->action().name(), item->title());
    // Items that stand for a ratio or a size carry a dictionary; the pull-down's title does not.
    return item->representedObject() != nullptr;
}

void KLTCustomPaperSize::controlTextDidChange(Notification* notification) {
    // Typing is only logged. The size changes when the field sends its action to setPaperWidth or
    // setPaperHeight.
    auto* control = notification ? dynamicCast<Control>(notification->object()) : nullptr;
    if (!control) return;
    Log("%@ %p %@ '%@'", std::string("controlTextDidChange:"), static_cast<const void*>(control),
        control->isa()->name(), control->stringValue());
}

// ---- The sheet ----------------------------------------------------------------

void KLTCustomPaperSize::beginSheetWithPrintInfo(PrintInfo* printInfo, Window* window, Object* delegate,
                                                 SEL didEndSelector, Object* contextInfo) {
    // The sheet returns at once and the caller may drop its reference, so the object keeps itself
    // alive until sheetDidEnd clears this.
    running_ = Ref<KLTCustomPaperSize>(this);
    // Editing a copy leaves the caller's print info untouched, whether the sheet ends with OK or
    // Cancel. Without one the sheet starts from default settings.
    printInfo_ = printInfo ? Ref<PrintInfo>(dynamicCast<PrintInfo>(printInfo->copy().get())) : PrintInfo::withDefaults();
    modalDelegate_ = delegate;
    didEndSelector_ = didEndSelector;
    // Fills the controls from the new copy before the sheet appears.
    revert();
    Application::sharedApplication()->beginSheet(window_.get(), window, this,
                                                 SEL("sheetDidEnd:returnCode:contextInfo:"), contextInfo);
}

// The code passed to endSheet arrives in sheetDidEnd and goes on to the delegate: 1 for OK, 0 for
// Cancel.
void KLTCustomPaperSize::sheetOKAction(Object*) { Application::sharedApplication()->endSheet(window_.get(), 1); }

void KLTCustomPaperSize::sheetCancelAction(Object*) { Application::sharedApplication()->endSheet(window_.get(), 0); }

void KLTCustomPaperSize::sheetDidEnd(Window*, int returnCode, Object* contextInfo) {
    // Clearing running_ below may drop the last other reference, so this one keeps the object
    // alive until the method returns.
    Ref<KLTCustomPaperSize> keep(this);
    if (window_) window_->orderOut(nullptr);
    // Delegate and selector are moved to locals and the members cleared before the call, so
    // nothing of this run is left in them while the delegate works.
    Ref<Object> delegate(modalDelegate_.get());
    SEL didEnd = didEndSelector_;
    modalDelegate_ = nullptr;
    didEndSelector_ = SEL();
    // The delegate receives this object, the boxed return code and the context it supplied, and
    // can read the edited print info from the object during the call.
    if (delegate && !didEnd.isNull())
        sendWithArguments(delegate.get(), didEnd, {this, toObject(returnCode).get(), contextInfo});
    running_ = nullptr;
}
