/*
 * Gives inspector-panel tests an inspector whose validity can be set by a predicate and which logs
 * reverts, and a fixture with a one-page document registered with the shared controller. The
 * fixture empties the shared inspector manager, so the panel's buttons come only from inspectors a
 * test puts there itself.
 */
#include "InspectorFixture.h"

#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "appkit/View.h"
#include "appkit/Window.h"

#include <algorithm>

using namespace ns;

NS_DEFINE_CLASS_UNLISTED(TestInspector)
NS_DEFINE_CLASS_UNLISTED(OtherTestInspector)

bool TestInspector::isValidInspectorForDocumentPageSelection(ZNRDocument* document, ZNRPage*,
                                                             const QVInspectorSelection& selection) {
    // Without a predicate every selection is valid, but a null document is refused either way. The
    // page plays no part.
    return document && (!valid || valid(selection));
}

void TestInspector::revert(Object*) {
    // Logged before the raise, so reverts() also counts a revert that failed.
    calls.emplace_back("revert");
    if (revertRaises) raise(NSInvalidArgumentException, "the revert failed");
}

void TestInspector::setViewSize(Size size) {
    Ref<Window> window = Window::withContentRect(Rect{{0, 0}, size}, TitledWindowMask);
    window->setReleasedWhenClosed(false);
    window->contentView()->addSubview(make<View>(Rect{{0, 0}, size}).get());
    setWindow(window.get());
}

int TestInspector::reverts() const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), "revert"));
}

InspectorPanelFixture::InspectorPanelFixture() {
    document->addPage();
    document->setSelectedPage(document->pageAtIndex(0));
    ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
    manager = QVInspectorManager::sharedInspectorManager();
    std::vector<Ref<QVInspector>> found = manager->inspectors();
    // The loop walks its own vector of references, so removing from the manager cannot upset the
    // iteration or free the inspector in hand.
    for (const Ref<QVInspector>& inspector : found) manager->removeInspector(inspector.get());
    panel = manager->inspectorPanel();
}

Ref<ZNRGraphic> InspectorPanelFixture::rectangle(bool selected) {
    Ref<ZNRGraphic> graphic = make<ZNRRectangle>();
    graphic->setBounds(Rect{{10, 10}, {40, 30}});
    page()->addGraphic(graphic.get());
    if (selected) page()->addGraphicToSelection(graphic.get());
    return graphic;
}

std::vector<std::string> InspectorPanelFixture::buttonNames() const {
    std::vector<std::string> names;
    for (const Ref<QVInspector>& inspector : panel->inspectors()) names.push_back(inspector->inspectorName());
    return names;
}
