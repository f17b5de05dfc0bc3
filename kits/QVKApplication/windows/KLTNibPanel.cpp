#include "QVKApplication/windows/KLTNibPanel.h"

#include "appkit/Nib.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

NS_DEFINE_CLASS(KLTNibPanel)

void KLTNibPanel::describeClass(ns::ClassBuilder<KLTNibPanel>& b) {
    NS_METHODS(b, nibName, loadNib, isNibLoaded);
}

KLTNibPanel::KLTNibPanel()
    : Panel(ns::MakeRect(0, 0, 100, 100), ns::TitledWindowMask | ns::ClosableWindowMask,
            ns::BackingStoreType::Buffered, true) {
    setReleasedWhenClosed(false);
}

ns::Ref<KLTNibPanel> KLTNibPanel::withNibOfClass(ns::Class* cls) {
    if (!cls || !cls->isSubclassOfClass(classObject()))
        ns::raise(ns::NSInvalidArgumentException, "%@ is no nib panel class", cls ? cls->name() : "nil");
    auto made = ns::dynamicCast<KLTNibPanel>(cls->createInstance());
    made->loadNib();
    return made;
}

std::string KLTNibPanel::nibName() const { return isa()->name(); }

bool KLTNibPanel::loadNib() {
    if (nibLoaded_) return true;
    std::string name = nibName();
    nibLoaded_ = ns::Nib::loadNibNamed(name, this);
    if (!nibLoaded_) ns::Log("%@: can't load the nib \"%@\"", isa()->name(), name);
    return nibLoaded_;
}
