/*
 * Defines the class for the runtime; its behaviour is inherited from RulerView.
 */
#include "QuiveraUI/documents/QVDocumentRulerView.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVDocumentRulerView)
