#include "foundation/runtime/Exception.h"

namespace ns {

Exception::~Exception() = default;

const char* const NSGenericException = "NSGenericException";
const char* const NSInternalInconsistencyException = "NSInternalInconsistencyException";
const char* const NSInvalidArgumentException = "NSInvalidArgumentException";
const char* const NSRangeException = "NSRangeException";
const char* const NSMallocException = "NSMallocException";
const char* const NSUnknownKeyException = "NSUnknownKeyException";
const char* const NSParseErrorException = "NSParseErrorException";
const char* const NSInvalidArchiveOperationException = "NSInvalidArchiveOperationException";
const char* const NSInvalidUnarchiveOperationException = "NSInvalidUnarchiveOperationException";
const char* const NSFileHandleOperationException = "NSFileHandleOperationException";

} // namespace ns
