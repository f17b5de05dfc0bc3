/*
 * Registers the data resource, its data source and its report group with the runtime, which other
 * code can then ask for by class name.
 */
#include "QuiveraEngineDataResources/ZNRDataResource.h"
#include "QuiveraEngineDataResources/ZNRDataResourceDataSource.h"
#include "QuiveraEngineDataResources/ZNRDataResourceReportGroup.h"

#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QuiveraEngineDataResources) {
    ns::registerClass<ZNRDataResource>();
    ns::registerClass<ZNRDataResourceDataSource>();
    ns::registerClass<ZNRDataResourceReportGroup>();
}
