#include "QVKApplication/windows/KLTNibWindow.h"

#include "appkit/Nib.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

NS_DEFINE_CLASS(KLTNibWindow)

void KLTNibWindow::describeClass(ns::ClassBuilder<KLTNibWindow>& b) {
    NS_METHODS(b, nibName, loadNib, isNibLoaded);
}

KLTNibWindow::KLTNibWindow()
    : Window(ns::MakeRect(0, 0, 100, 100), ns::TitledWindowMask | ns::ClosableWindowMask,
            ns::BackingStoreType::Buffered, true) {
    setReleasedWhenClosed(false);
}

ns::Ref<KLTNibWindow> KLTNibWindow::withNibOfClass(ns::Class* cls) {
    if (!cls || !cls->isSubclassOfClass(classObject()))
        ns::raise(ns::NSInvalidArgumentException, "%@ is no nib window class", cls ? cls->name() : "nil");
    auto made = ns::dynamicCast<KLTNibWindow>(cls->createInstance());
    made->loadNib();
    return made;
}

std::string KLTNibWindow::nibName() const { return isa()->name(); }

bool KLTNibWindow::loadNib() {
    if (nibLoaded_) return true;
    std::string name = nibName();
    nibLoaded_ = ns::Nib::loadNibNamed(name, this);
    if (!nibLoaded_) ns::Log("%@: can't load the nib \"%@\"", isa()->name(), name);
    return nibLoaded_;
}
