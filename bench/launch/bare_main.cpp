// The launch benchmark's reference: a program that loads the same shared
// libraries as the application (their classes register as they load) and
// does nothing else.
#include "Quivera/QuiveraMain.h"

int main() {
    // Referenced, so that the linker keeps the application's library.
    return QuiveraIsHeadless() ? 0 : 0;
}
