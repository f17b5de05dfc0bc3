/*
 * Defines the class for the runtime; style and size are set in the header.
 */
#include "QuiveraUI/documents/QVDocumentWindow.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVDocumentWindow)
