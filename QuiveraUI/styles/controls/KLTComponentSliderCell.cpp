/*
 * Links a knob-drawing cell to its client and copies the client's control view at that moment,
 * without following later changes.
 */
#include "QuiveraUI/styles/controls/KLTComponentSliderCell.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTComponentSliderCell)

void KLTComponentSliderCell::describeClass(ns::ClassBuilder<KLTComponentSliderCell>& b) {
    NS_METHODS(b, setClient, client);
}

void KLTComponentSliderCell::setClient(ns::Cell* client) {
    client_ = client;
    setControlView(client ? client->controlView() : nullptr);
}
