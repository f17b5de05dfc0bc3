#include "QuiveraUI/tools/QVToolBox.h"

#include "QuiveraUI/tools/QVTool.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/SharedInstance.h"

NS_DEFINE_CLASS(QVToolBox)

using namespace ns;

void QVToolBox::describeClass(ClassBuilder<QVToolBox>& b) {
    NS_METHODS(b, toolBox, toolNamed, selectedTool, currentTool, selectToolNamed, selectSelectionTool);
    registerEventDispatchMethods(b);
}

QVToolBox* QVToolBox::toolBox() {
    static SharedInstance<QVToolBox> shared;
    return shared.get();
}

void QVToolBox::registerTool(const std::string& name, Object* tool) {
    auto found = tools_.find(name);
    if (found != tools_.end() && found->second == selectedTool_) selectedTool_ = nullptr;
    if (tool)
        tools_[name] = Ref<Object>(tool);
    else if (found != tools_.end())
        tools_.erase(found);
}

Object* QVToolBox::toolNamed(std::string_view name) const {
    auto found = tools_.find(name);
    return found == tools_.end() ? nullptr : found->second.get();
}

void QVToolBox::selectToolNamed(std::string_view name) {
    if (Object* tool = toolNamed(name)) selectedTool_ = Ref<Object>(tool);
}

QVTool* QVToolBox::toolForGraphic(ZNRGraphic* graphic) const {
    if (!graphic) return nullptr;
    auto* meta = metaclassCast<ZNRGraphic>(graphic->isa());
    return meta ? dynamicCast<QVTool>(toolNamed(meta->toolName())) : nullptr;
}

void QVToolBox::toolWasUsed(QVTool*) {
    selectSelectionTool();
}
