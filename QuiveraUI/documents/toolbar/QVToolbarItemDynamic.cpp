/*
 * Supplies what toolbar items with their own controls share: texts looked up by class name, a
 * small menu image per class, nib loading and pop-up construction. A subclass's setUpItem calls
 * the one here first, because the menu form takes its title from the label set there, and then
 * loads a nib or builds a pop-up. Loading a nib fills the nibView outlet, which loadItemNib then
 * passes to setView. Images and fitted pop-up sizes sit in process-wide maps, so later items of a
 * kind reuse the first one's work.
 */
#include "QuiveraUI/documents/toolbar/QVToolbarItemDynamic.h"

#include "QuiveraUI/QuiveraUIFramework.h"

#include "QVKFoundation/appkit/Bundle+KLTNibLoading.h"
#include "appkit/Font.h"
#include "appkit/Image.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/PopUpButton.h"
#include "appkit/PopUpButtonCell.h"
#include "appkit/View.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cmath>
#include <map>

NS_DEFINE_CLASS(QVToolbarItemDynamic)

using namespace ns;

namespace {

struct DynamicItemRow {
    const char* className;
    const char* label;
    const char* paletteLabel;
    const char* toolTip;
    const char* menuImageName;
};

// Rows are matched on the exact runtime class name, so renaming a class means changing its row
// too.
const DynamicItemRow dynamicItemRows[] = {
    {"QVToolbarItemChangeColourSelect", "Change Color", "Select Color Panel Mode", "Change the Color Panel Mode",
     "QVToolbarItemChangeColourSelect"},
    {"QVToolbarItemLayerSelect", "Layer", "Select Layer", "Change the Selected Layer", "Layer"},
    {"QVToolbarItemPageSelect", "Page", "Select Page", "Change the Selected Page", "QVPageInspector"},
    {"QVToolbarItemRulerToggle", "Rulers", "Toggle Rulers", "Show or Hide the Horizontal and Vertical Rulers",
     "QVToolbarItemRulerToggle"},
    {"QVToolbarItemZoom", "Zoom", "Zoom Factor", "Change the document Zoom Factor", "Zoom"},
};

// Returns null for a class without a row; menuImageName then falls back to the class name, and
// setUpItem leaves the three texts alone.
const DynamicItemRow* dynamicItemRow(const std::string& className) {
    for (const DynamicItemRow& row : dynamicItemRows)
        if (className == row.className) return &row;
    return nullptr;
}

// Allocated once and not deleted, so the raw pointers that menuImage hands out stay valid, even
// during static destruction.
std::map<Class*, Ref<Image>>& menuImageCache() {
    static auto* cache = new std::map<Class*, Ref<Image>>();
    return *cache;
}

Ref<Image> sixteenPointImage(const std::string& name) {
    Bundle* bundle = metaclassCast<QuiveraUIFramework>(QuiveraUIFramework::classObject())->bundle();
    std::optional<std::string> path = bundle ? bundle->pathForImageResource(name) : std::nullopt;
    Ref<Image> image = path ? Image::initByReferencingFile(*path) : nullptr;
    if (image && image->isValid()) {
        image->setScalesWhenResized(true);
        Size size = image->size();
        float longer = std::max(size.width, size.height);
        // Both sides take the same factor, which keeps the shape: 32 x 24 becomes 16 x 12, and 8 x
        // 4 grows to 16 x 8. The test avoids dividing by zero.
        if (longer > 0) image->setSize({size.width * 16.0f / longer, size.height * 16.0f / longer});
        return image;
    }
    // A transparent square keeps the menu's titles in line.
    Ref<Image> clear = make<Image>(Size{16, 16});
    clear->lockFocus();
    clear->unlockFocus();
    return clear;
}

} // namespace

QVToolbarItemDynamic::Meta::~Meta() = default;

std::string QVToolbarItemDynamic::Meta::menuImageName() const {
    const DynamicItemRow* row = dynamicItemRow(name());
    return row ? row->menuImageName : name();
}

Image* QVToolbarItemDynamic::Meta::menuImage() {
    auto& cache = menuImageCache();
    auto found = cache.find(this);
    // The clear fallback is cached as well, so a class whose image is missing searches the bundle
    // once.
    if (found == cache.end()) found = cache.emplace(this, sixteenPointImage(menuImageName())).first;
    return found->second.get();
}

void QVToolbarItemDynamic::describeClass(ClassBuilder<QVToolbarItemDynamic>& b) {
    NS_METHODS(b, nibView)
        .classMethod("menuImageName", &QVToolbarItemDynamic::Meta::menuImageName)
        .classMethod("menuImage", &QVToolbarItemDynamic::Meta::menuImage);
}

// Goes through the runtime class, so a subclass item yields an item of that subclass without
// overriding this.
Ref<Object> QVToolbarItemDynamic::copy() const {
    return metaclassCast<QVToolbarItemDynamic>(isa())->initWithItemIdentifier(itemIdentifier());
}

void QVToolbarItemDynamic::setUpItem() {
    if (const DynamicItemRow* row = dynamicItemRow(isa()->name())) {
        setLabel(QVToolbarItemsString(row->label));
        setPaletteLabel(QVToolbarItemsString(row->paletteLabel));
        setToolTip(QVToolbarItemsString(row->toolTip));
    }
    setTarget(nullptr);
    setEnabled(true);
}

void QVToolbarItemDynamic::loadItemNib() {
    // The outlet doubles as the loaded flag. If a load leaves it empty, the item gets no view and
    // the next call tries again.
    if (nibView_) return;
    KLTLoadWithAlertNibNamed(itemIdentifier(), this);
    if (nibView_) setView(nibView_.get());
}

// The empty selector leaves the item itself without an action; callers add the commands to its
// submenu.
Ref<MenuItem> QVToolbarItemDynamic::menuFormWithSubmenu() const {
    Ref<MenuItem> form = MenuItem::itemWithTitle(label(), SEL());
    form->setImage(menuImage());
    Ref<Menu> submenu = Menu::menuWithTitle(label());
    form->setSubmenu(submenu.get());
    return form;
}

Ref<PopUpButton> QVToolbarItemDynamic::makeItemPopUp(const std::string& widestTitle, const std::string& title,
                                                     SEL action, SEL willPopUp) {
    Ref<PopUpButton> popUp = PopUpButton::withFrame(MakeRect(0, 0, 5, 5), false);
    popUp->popUpCell()->setControlSize(ControlSize::Small);
    popUp->setFont(Font::systemFontOfSize(Font::systemFontSizeForControlSize(ControlSize::Small)).get());
    popUp->removeAllItems();
    popUp->setAutoenablesItems(false);
    // The widest title has to be the only item while the size is measured; the title to show is
    // set afterwards and does not change the width.
    popUp->addItemWithTitle(widestTitle);
    // Measured once per widest title: every item of a kind is the same size.
    static std::map<std::string, Size> fittedSizes;
    if (auto fitted = fittedSizes.find(widestTitle); fitted != fittedSizes.end()) {
        popUp->setFrameSize(fitted->second);
    } else {
        popUp->sizeToFit();
        fittedSizes.emplace(widestTitle, popUp->frame().size);
    }
    popUp->popUpCell()->setTitle(title);
    popUp->setTarget(nullptr);
    popUp->setAction(action);
    // Only this pop-up's notifications are observed. The registration lasts beyond this call, so
    // the calling class has to remove the observer when it is destroyed.
    NotificationCenter::defaultCenter()->addObserver(this, willPopUp, NSPopUpButtonWillPopUpNotification,
                                                     popUp.get());
    Size fitted = popUp->frame().size;
    setView(popUp.get());
    // The item may shrink to two thirds of its fitted width, rounded down: 100 gives 66. It does
    // not grow past the fitted size.
    setMinSize({std::floor(fitted.width * 0.6666667f), fitted.height});
    setMaxSize(fitted);
    return popUp;
}
