// Adds the reporting operations to the document class when the library loads
// (the reporting classes register themselves).
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"

#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QuiveraEngineReporting) {
    ZNRRegisterDocumentReportGroups();
}
