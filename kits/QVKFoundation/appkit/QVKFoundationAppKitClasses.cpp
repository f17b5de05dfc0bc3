// Adds the base framework's windowing operations to the platform's classes
// when the library loads (its own classes register themselves).
#include "QVKFoundation/appkit/AttributedString+KLTGathering.h"
#include "QVKFoundation/appkit/Bundle+KLTNibLoading.h"
#include "QVKFoundation/appkit/Control+KLTControlAdditions.h"
#include "QVKFoundation/appkit/FontManager+KLTFontManagerAdditions.h"
#include "QVKFoundation/appkit/KLTLoadedDocumentsWindow.h"
#include "QVKFoundation/appkit/Matrix+KLTMatrixAdditions.h"
#include "QVKFoundation/appkit/Menu+KLTMenuAdditions.h"
#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "QVKFoundation/appkit/PopUpButton+KLTPopUpButtonAdditions.h"
#include "QVKFoundation/appkit/Screen+KLTScreenAdditions.h"
#include "foundation/runtime/ClassBuilder.h"

// Runs the registration functions one after another. KLTRegisterScreenAdditions, for one, enters
// "frameForScreens" on the screen class, after which it can be called there by selector. Additions
// written with NS_DEFINE_CATEGORY take effect through a call such as these, so a new set needs its
// own line here.
NS_REGISTER_CLASSES(QVKFoundationAppKit) {
    KLTRegisterMenuValidation();
    KLTRegisterNibLoading();
    KLTRegisterMenuAdditions();
    KLTRegisterMatrixAdditions();
    KLTRegisterScreenAdditions();
    KLTRegisterFontManagerAdditions();
    KLTRegisterControlAdditions();
    KLTRegisterPopUpButtonAdditions();
    KLTRegisterLoadedDocumentsWindow();
    KLTRegisterAttributedStringGathering();
}
