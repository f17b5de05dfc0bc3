// Reads one address book file, as a whole process, for
// bench/whole_process.py. Prints the numbers of people and groups.
//
//     address_book_open FILE
#include "addressbook/AddressBook.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: address_book_open FILE\n");
        return 2;
    }
    auto book = ns::AddressBook::addressBookWithContentsOfPath(argv[1]);
    if (book->people().empty()) {
        std::fprintf(stderr, "address_book_open: no cards in %s\n", argv[1]);
        return 1;
    }
    std::printf("%zu %zu\n", book->people().size(), book->groups().size());
    // As an application that quits: the system takes the memory back whole.
    std::fflush(stdout);
    std::quick_exit(0);
}
