/*
 * Defines the out-of-line destructor and the exception name constants.
 */
#include "foundation/runtime/Exception.h"

namespace ns {

Exception::~Exception() = default;

// The header's extern declarations give these const pointers external linkage; without them each
// would stay local to this file.
NS_DEFINE_STRINGS(NSGenericException, NSInternalInconsistencyException, NSInvalidArgumentException,
                  NSRangeException, NSMallocException, NSUnknownKeyException, NSParseErrorException,
                  NSInvalidArchiveOperationException, NSInvalidUnarchiveOperationException,
                  NSFileHandleOperationException);

} // namespace ns
