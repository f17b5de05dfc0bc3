/*
 * Defines the runtime class for QVKQualificationFramework, which adds no methods.
 */
#include "QVKQualification/QVKQualificationFramework.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVKQualificationFramework)
