// Registers the user-interface framework's classes when the library loads.
#include "QuiveraUI/QVPlugin.h"
#include "QuiveraUI/QuiveraUIFramework.h"
#include "QuiveraUI/Support/QVFontPanel.h"
#include "QuiveraUI/Support/QVGeneralPreferenceGroup.h"
#include "QuiveraUI/Support/QVPanelManager.h"
#include "QuiveraUI/inspection/QVInspectorManager.h"
#include "QuiveraUI/inspection/QVInspectorPanel.h"
#include "QuiveraUI/inspection/QVMergeTokenManager.h"
#include "QuiveraUI/styles/Image+QVAlphaFraction.h"
#include "QuiveraUI/styles/KLTApplication.h"
#include "QuiveraUI/styles/QVAppearancePanel.h"

#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QuiveraUI) {
    ns::registerClass<QuiveraUIFramework>();
    ns::registerClass<QVPlugin>();
    ns::registerClass<QVPanelManager>();
    ns::registerClass<QVGeneralPreferenceGroup>();
    ns::registerClass<QVFontPanel>();
    ns::registerClass<QVInspectorPanel>();
    ns::registerClass<QVInspectorManager>();
    ns::registerClass<QVMergeTokenManager>();
    ns::registerClass<QVAppearancePanel>();
    QVRegisterImageAlphaFraction();
    ns::registerClass<KLTApplication>();
}
