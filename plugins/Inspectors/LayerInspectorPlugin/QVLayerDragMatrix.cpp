/*
 * Builds the layer well's context menu, whose single item goes to the well's own target.
 */
#include "QVLayerDragMatrix.h"

#include "QVLayerInspector.h"

#include "QVLayerInspectorPlugin.h"

#include "appkit/Color.h"
#include "appkit/MenuItem.h"
#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

NS_DEFINE_CLASS(QVLayerDragMatrix)

void QVLayerDragMatrix::describeClass(ClassBuilder<QVLayerDragMatrix>& b) { NS_METHODS(b, menuForEvent); }

// A raw pointer is returned, so menu_ keeps the menu alive. Each call replaces the previous one.
Object* QVLayerDragMatrix::menuForEvent(Event*) {
    menu_ = Menu::menuWithTitle("Layer Well");
    MenuItem* item = menu_->addItemWithTitle(QVLayerInspectorString(kAddLayerAction.title),
                                             kAddLayerAction.selector(), "");
    item->setTarget(target());
    return menu_.get();
}
