// Registers the drawing kit's classes and additions when the library loads, in a fixed order.
#include "QVKBasicApplication/AttributedString+KLTPasteboard.h"
#include "QVKBasicApplication/Font+KLTPasteboard.h"
#include "QVKBasicApplication/KLTAffineTransform.h"
#include "QVKBasicApplication/KLTBezierPath.h"
#include "QVKBasicApplication/KLTSimpleAngledLinearBlend.h"
#include "QVKBasicApplication/KLTSimpleBlend.h"
#include "QVKBasicApplication/KLTSimpleCenteredRadialBlend.h"
#include "QVKBasicApplication/KLTSimpleHorizontalLinearBlend.h"
#include "QVKBasicApplication/KLTSimpleRadialBlend.h"
#include "QVKBasicApplication/KLTSimpleVerticalLinearBlend.h"
#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QVKBasicApplication) {
    ns::registerClass<KLTBezierPath>();
    ns::registerClass<KLTAffineTransform>();
    ns::registerClass<KLTSimpleBlend>();
    ns::registerClass<KLTSimpleHorizontalLinearBlend>();
    ns::registerClass<KLTSimpleVerticalLinearBlend>();
    ns::registerClass<KLTSimpleAngledLinearBlend>();
    ns::registerClass<KLTSimpleCenteredRadialBlend>();
    ns::registerClass<KLTSimpleRadialBlend>();
    KLTRegisterFontPasteboardAdditions();
    KLTRegisterAttributedStringPasteboardAdditions();
}
