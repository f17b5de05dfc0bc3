// The program `quivera`.
#include "Quivera/QuiveraMain.h"

#include <iostream>

// Skips argv[0]; the application's result becomes the process's exit status.
int main(int argc, char** argv) {
    return QuiveraApplicationMain(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
