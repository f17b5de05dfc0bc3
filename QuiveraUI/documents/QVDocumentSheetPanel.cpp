/*
 * Defines the class for the runtime; its behaviour is inherited from KLTNibWindow.
 */
#include "QuiveraUI/documents/QVDocumentSheetPanel.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVDocumentSheetPanel)
