/*
 * Builds a buffered panel from a rectangle, keeping the caller's style bits and adding the
 * closable and textured ones.
 */
#include "ITunesPanel.h"

#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

NS_DEFINE_CLASS(ITunesPanel)

void ITunesPanel::describeClass(ClassBuilder<ITunesPanel>&) {}

ITunesPanel::ITunesPanel(Rect contentRect, unsigned styleMask)
    : Panel(contentRect, styleMask | ClosableWindowMask | TexturedBackgroundWindowMask, BackingStoreType::Buffered,
            true) {}
