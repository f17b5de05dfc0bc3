#include "QVKQualification/QVKQualificationFramework.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVKQualificationFramework)

NS_REGISTER_CLASSES(QVKQualification) { ns::registerClass<QVKQualificationFramework>(); }
