#pragma once
// The program's entry: makes the application, loads the main menu nib and
// runs. Headless (QUIVERA_HEADLESS set, or no display), it launches, opens
// the documents named by `arguments`, prints one line per open document
// (name, pages, graphics) and quits.
#include "foundation/runtime/Export.h"

#include <ostream>
#include <string>
#include <vector>

NS_EXPORT bool QuiveraIsHeadless();
NS_EXPORT int QuiveraApplicationMain(const std::vector<std::string>& arguments, std::ostream& out);
