// The application opens the program's find panel for whoever sends it
// orderFrontFindPanel: through the responder chain.
#include "Quivera/QVTextFinder.h"
#include "Quivera/QuiveraApplication.h"

void QuiveraApplication::orderFrontFindPanel(ns::Object* sender) {
    if (QVTextFinder* finder = QVTextFinder::sharedInstance()) finder->orderFrontReplacePanel(sender);
}
