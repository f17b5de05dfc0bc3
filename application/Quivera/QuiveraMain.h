#pragma once
// The program's entry: makes the application, loads the main menu nib and
// runs. Headless (QUIVERA_HEADLESS set, or no display), it launches, opens
// the documents named by `arguments`, prints one line per open document
// (name, pages, graphics) on `out` and one per document that would not open
// on `errors`, and quits: 1 when any would not open, else 0.
#include "foundation/runtime/Export.h"

#include <ostream>
#include <string>
#include <vector>

NS_EXPORT bool QuiveraIsHeadless();
NS_EXPORT int QuiveraApplicationMain(const std::vector<std::string>& arguments, std::ostream& out,
                                     std::ostream& errors);
