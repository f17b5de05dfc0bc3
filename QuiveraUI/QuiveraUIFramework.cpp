/*
 * Starts the user-interface framework, keeps the list of its loaded plug-in bundles and fills the
 * samples menu from that list. start() makes the runtime run startFramework, which loads bundles,
 * installs preferences and then calls the wired didStart hook. Each bundle that loads arrives in
 * bundleDidLoad and is appended to the shared list behind bundles(). The menu methods read that
 * list later, so a plug-in still waiting to be loaded gets no submenu from the pass over all
 * bundles. wireLaunch has to come before the start, because the start reads its hooks.
 */
#include "QuiveraUI/QuiveraUIFramework.h"

#include "QuiveraUI/QVPlugin.h"
#include "QuiveraUI/QVSamplesMenuOwner.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"

#include "appkit/Application.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "foundation/files/BundlesOnDemand.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <strings.h>
#include <utility>

NS_DEFINE_CLASS(QuiveraUIFramework)

using namespace ns;

namespace {

// A static inside a function is built on first use, so the list is ready even for code that runs
// while the library loads. Its Refs keep the bundles alive for the plain Bundle pointers handed
// out elsewhere.
std::vector<Ref<Bundle>>& bundles() {
    static std::vector<Ref<Bundle>> list;
    return list;
}

// The constant exists for the side effect of its initializer, which registers the reset as the
// library loads. The reset empties the bundle list but leaves the wired launch hooks in place.
[[maybe_unused]] const bool frameworkResetRegistered = [] {
    addProcessReset([] { bundles().clear(); });
    return true;
}();

QuiveraUIFramework::Meta* framework() {
    return metaclassCast<QuiveraUIFramework>(QuiveraUIFramework::classObject());
}

// Until wireLaunch is called this holds null hooks and an empty base class list, which is why
// callers test each hook before calling it.
QuiveraUIFramework::Launch& wiredLaunch() {
    static QuiveraUIFramework::Launch launch;
    return launch;
}

// The list is cleared before loading because bundleDidLoad appends to it during the load. didStart
// comes last, so it can rely on both the launch-time plug-ins and the preferences.
void startFramework() {
    bundles().clear();
    // Room for 20 is no limit: a 21st bundle makes the vector grow, which invalidates iterators
    // into it.
    bundles().reserve(20);
    framework()->loadFrameworkExtensionsOfType(framework()->bundleTypeExtension());
    framework()->setupPreferences();
    if (wiredLaunch().didStart) wiredLaunch().didStart();
}

// The application's delegate when it owns a samples menu, else nil.
QVSamplesMenuOwner* samplesMenuOwner() {
    Application* app = Application::existing();
    return QVSamplesMenuOwner::of(app ? app->delegate() : nullptr);
}

// Switches the menu's changed messages off for the scope and puts them back.
class QuietMenu {
public:
    // The earlier state is remembered so that scopes can nest. A submenu is silenced while it is
    // built and again in addSampleDocumentsToMenu: the inner scope finds false and puts back
    // false, and the outer one then puts back true. The menu is held by a plain pointer, so its
    // owner must be declared before the QuietMenu and thus destroyed after it.
    explicit QuietMenu(Menu* menu) : menu_(menu), was_(menu->menuChangedMessagesEnabled()) {
        if (was_) menu_->setMenuChangedMessagesEnabled(false);
    }
    ~QuietMenu() { menu_->setMenuChangedMessagesEnabled(was_); }

private:
    Menu* menu_;
    bool was_;
};

} // namespace

void QuiveraUIFramework::describeClass(ClassBuilder<QuiveraUIFramework>& b) {
    b.initialize(&startFramework);
    NS_METHODS(b, Meta::setupPreferences, Meta::makeSampleDocumentsMenusForBundles);
    b.classMethod("makeSampleDocumentsMenuForBundle:", &Meta::makeSampleDocumentsMenuForBundle);
}

// Plug-ins load when one of their classes is first needed, except a bundle
// the build marked, one with sample documents (the samples menu is built at
// launch and names it by its principal class) and one that lists a graphic
// or tool class (the tool box fills its palette from them as it opens, and a
// bundle loaded from inside that enumeration would announce them to it twice).
bool QuiveraUIFramework::Meta::bundleLoadsAtLaunch(Bundle* bundle) const {
    if (QVKFrameworkWithPlugins::Meta::bundleLoadsAtLaunch(bundle)) return true;
    // Backup copies are filtered out first, so a bundle whose only documents are backups is not
    // loaded early on their account.
    if (!arrayByFilteringBackupDocumentPaths(bundle->pathsForResourcesOfType("qvdoc")).empty())
        return true;
    std::vector<Class*> launchTimeBases{ZNRGraphic::classObject()};
    for (Class* (*base)() : wiredLaunch().launchTimeBaseClasses) launchTimeBases.push_back(base());
    // Works from the class names the bundle declares, so the question can be answered before its
    // code is loaded. One class that derives from one of the bases is enough.
    for (const auto& [name, superclass] : declaredClassesOfBundle(bundle))
        for (Class* launchTimeBase : launchTimeBases)
            if (declaredClassDerivesFrom(bundle, name, launchTimeBase)) return true;
    return false;
}

void QuiveraUIFramework::start() {
    classObject()->ensureInitialized();
}

// Replaces the whole set: a second call drops the hooks of the first instead of adding to them.
void QuiveraUIFramework::wireLaunch(Launch launch) {
    wiredLaunch() = std::move(launch);
}

const std::vector<Ref<Bundle>>& QuiveraUIFramework::pluginBundles() {
    return bundles();
}

Class* QuiveraUIFramework::Meta::bundlePrincipalClass() const {
    return QVPlugin::classObject();
}

void QuiveraUIFramework::Meta::bundleDidLoad(Bundle* bundle) const {
    // Listed before the inherited handling runs, so code reached from there already finds the
    // bundle in pluginBundles().
    bundles().push_back(Ref<Bundle>(bundle));
    QVKFrameworkWithPlugins::Meta::bundleDidLoad(bundle);
}

void QuiveraUIFramework::Meta::setupPreferences() const {
    if (wiredLaunch().setupPreferences) wiredLaunch().setupPreferences();
}

// Each source counts only if it yields a String; a missing value or one of another type falls
// through to the next. A bundle at "PlugIns/Shapes.qvui" without any of the names is shown as
// "Shapes".
std::string QuiveraUIFramework::displayNameOfBundle(Bundle* bundle) {
    if (Class* principal = bundle->principalClass(); principal && principal->respondsToSelector(SEL("bundleDisplayName")))
        if (Ref<Object> name = principal->performSelector(SEL("bundleDisplayName")); name)
            if (auto* text = dynamicCast<String>(name.get())) return text->string();
    for (const char* key : {"CFBundleName", "bundleDisplayName"})
        if (auto* text = dynamicCast<String>(bundle->objectForInfoDictionaryKey(key).get())) return text->string();
    return path::deletingExtension(path::lastPathComponent(bundle->bundlePath()));
}

std::map<std::string, Bundle*> QuiveraUIFramework::Meta::namedPluginBundles() const {
    std::map<std::string, Bundle*> named;
    for (const auto& bundle : bundles()) named[displayNameOfBundle(bundle.get())] = bundle.get();
    return named;
}

std::vector<std::string> QuiveraUIFramework::Meta::arrayByFilteringBackupDocumentPaths(
    const std::vector<std::string>& paths) const {
    std::vector<std::string> kept;
    for (const auto& p : paths) {
        std::string file = path::lastPathComponent(p);
        std::string base = path::deletingExtension(file);
        // Drops "Letter~.qvdoc", whose base name ends in a tilde, and "._Letter.qvdoc", but keeps
        // "Letter.qvdoc". The test for an empty base must come first, since back() on an empty
        // string is undefined.
        if ((!base.empty() && base.back() == '~') || file.starts_with("._")) continue;
        kept.push_back(p);
    }
    return kept;
}

void QuiveraUIFramework::Meta::makeSampleDocumentsMenusForBundles() const {
    QVSamplesMenuOwner* owner = samplesMenuOwner();
    if (!owner) return;
    Menu* menu = owner->samplesMenu();
    std::vector<std::pair<std::string, Bundle*>> named;
    for (const auto& [name, bundle] : namedPluginBundles()) named.emplace_back(name, bundle);
    // The map is ordered by character code, which puts "Zebra" before "apple"; ignoring case puts
    // "apple" first. The stable sort leaves names that differ only in case in the map's order.
    std::stable_sort(named.begin(), named.end(),
                     [](const auto& a, const auto& b) { return strcasecmp(a.first.c_str(), b.first.c_str()) < 0; });
    if (!menu) return;
    QuietMenu quiet(menu);
    // The separator sets the samples off from items already there; an empty menu does not begin
    // with one.
    if (menu->numberOfItems() > 0) menu->addItem(MenuItem::separatorItem().get());
    for (const auto& [name, bundle] : named) makeSampleDocumentsMenuForBundleDisplayName(bundle, name);
}

void QuiveraUIFramework::Meta::makeSampleDocumentsMenuForBundle(Bundle* bundle) const {
    makeSampleDocumentsMenuForBundleDisplayName(bundle, displayNameOfBundle(bundle));
}

void QuiveraUIFramework::Meta::makeSampleDocumentsMenuForBundleDisplayName(Bundle* bundle,
                                                                           const std::string& name) const {
    std::vector<std::string> paths = arrayByFilteringBackupDocumentPaths(bundle->pathsForResourcesOfType("qvdoc"));
    QVSamplesMenuOwner* owner = samplesMenuOwner();
    if (paths.empty() || !owner) return;
    Menu* samples = owner->samplesMenu();
    // Reached when a single bundle's menu is asked for; the method for all bundles has already
    // returned when there is no menu.
    if (!samples) {
        Log("No samplesMenu for %@", bundle->bundlePath());
        return;
    }
    Ref<MenuItem> item = MenuItem::itemWithTitle(name);
    samples->addItem(item.get());
    Ref<Menu> submenu = Menu::menuWithTitle(name);
    samples->setSubmenuForItem(submenu.get(), item.get());
    QuietMenu quiet(submenu.get());
    addSampleDocumentsToMenu(paths, submenu.get());
    addOpenAllItemForDocumentsToMenu(name, paths, submenu.get());
}

void QuiveraUIFramework::Meta::addSampleDocumentsToMenu(const std::vector<std::string>& paths, Menu* menu) const {
    QuietMenu quiet(menu);
    for (const auto& p : paths) {
        std::string title = path::deletingExtension(path::lastPathComponent(p));
        if (title.empty()) {
            menu->addItem(MenuItem::separatorItem().get());
            continue;
        }
        Ref<MenuItem> item = MenuItem::itemWithTitle(title, SEL("openSampleDocumentAction:"));
        // The item carries the full path because its title has lost the folder and the extension.
        item->setRepresentedObject(String::with(p).get());
        item->setEnabled(true);
        menu->addItem(item.get());
    }
}

void QuiveraUIFramework::Meta::addOpenAllItemForDocumentsToMenu(const std::string& name,
                                                                const std::vector<std::string>& paths,
                                                                Menu* menu) const {
    // With a single document its own item is enough.
    if (paths.size() < 2) return;
    menu->addItem(MenuItem::separatorItem().get());
    // The name replaces the %@, so with the fallback text and a plug-in called "Shapes" the title
    // is "Open All The Above Shapes". A translation has to keep the %@ to show the name.
    std::string title = format(localizedString("Open All The Above", "Open All The Above %@", "CoreClasses"), name);
    Ref<MenuItem> item = MenuItem::itemWithTitle(title, SEL("openAllSampleDocumentsAction:"));
    std::vector<Ref<String>> all;
    for (const auto& p : paths) all.push_back(String::with(p));
    item->setRepresentedObject(Array::with(all).get());
    item->setEnabled(true);
    menu->addItem(item.get());
}

std::string QuiveraUIFramework::Meta::copyrightMessage() const {
    return "QuiveraUI\nThe user-interface framework of Quivera.\nCopyright the Quivera developers.";
}

std::string QuiveraUIFramework::Meta::authorMessage() const {
    return "QuiveraUI was written by the Quivera developers.";
}
