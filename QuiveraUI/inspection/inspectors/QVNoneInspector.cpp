/*
 * Provides the text pane, title and icon of an inspector that has nothing to inspect. The pane's
 * builder is registered under the class name during construction, while the icon is made on first
 * request and then kept.
 */
#include "QuiveraUI/inspection/inspectors/QVNoneInspector.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QVKFoundation/KLTApplicationInfo.h"
#include "appkit/Image.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

NS_DEFINE_CLASS(QVNoneInspector)

using namespace ns;

void QVNoneInspector::describeClass(ClassBuilder<QVNoneInspector>&) {}

QVNoneInspector::QVNoneInspector() {
    QVRegisterPaneNib(classObject()->name(), classObject(), [](NibBuilder& nib) {
        QVBuildTextPaneNib<QVInspector>(nib, Size{250, 120},
                                        QVLocalizedString("No Inspection", "Inspectors", "No Inspection"));
    });
}

std::string QVNoneInspector::displayName() {
    // With an application named Sample, the default format gives "Sample Inspector"; a translation
    // can place the name elsewhere.
    return format(QVLocalizedString("QVNoneInspector", "Inspectors", "%@ Inspector"),
                  KLTApplicationDisplayName());
}

Image* QVNoneInspector::inspectorImage() {
    if (!icon_) {
        Image* documentIcon = Image::imageNamed(ZNRDocumentIconName);
        if (!documentIcon) return nullptr;
        // A named image is shared, so it is copied before resizing; otherwise its other users
        // would see the new size.
        icon_ = dynamicCast<Image>(documentIcon->copy());
        if (icon_) icon_->setSize(inspectorImageSize());
    }
    return icon_.get();
}
