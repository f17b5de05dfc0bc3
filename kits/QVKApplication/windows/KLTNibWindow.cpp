/*
 * Defines the nib window's class and publishes its inherited nib methods to the runtime.
 */
#include "QVKApplication/windows/KLTNibWindow.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTNibWindow)

void KLTNibWindow::describeClass(ns::ClassBuilder<KLTNibWindow>& b) {
    NS_METHODS(b, nibName, loadNib, isNibLoaded);
}
