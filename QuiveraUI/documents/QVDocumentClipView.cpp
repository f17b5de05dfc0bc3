/*
 * Defines the class for the runtime; its behaviour is inherited from KLTCustomClipView.
 */
#include "QuiveraUI/documents/QVDocumentClipView.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVDocumentClipView)
