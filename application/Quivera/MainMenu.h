#pragma once
// The main menu nib, built in code: the controller (the application's
// delegate) and the menu bar with the application, File, Edit, Arrange,
// Sample Documents, Window, Debug and Help menus.
#include "foundation/runtime/Export.h"

NS_EXPORT void QuiveraRegisterMainMenuNib();
