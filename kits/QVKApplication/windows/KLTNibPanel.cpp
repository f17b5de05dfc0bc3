/*
 * Defines the nib panel's class and publishes its inherited nib methods to the runtime.
 */
#include "QVKApplication/windows/KLTNibPanel.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTNibPanel)

void KLTNibPanel::describeClass(ns::ClassBuilder<KLTNibPanel>& b) {
    NS_METHODS(b, nibName, loadNib, isNibLoaded);
}
