/*
 * Defines the runtime class for ArchiveForgery; its methods are inline.
 */
#include "support/ArchiveForgery.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ArchiveForgery)
