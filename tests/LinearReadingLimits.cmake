# Read by CTest after the test programs' lists of their tests. The readers'
# hostile-size tests (LinearReading.*) read in a second or two when reading is
# linear (the rest of their time is their program's start, some 20 s for the
# windowing layer's on a loaded machine) and for minutes when a reader scans
# again for each line, name or member: this limit fails such a reader,
# whatever the default.
foreach(test IN LISTS addressbook_tests_TESTS qvkdatamodeling_tests_TESTS appkit_tests_TESTS)
  if(test MATCHES "^LinearReading\\.")
    set_tests_properties("${test}" PROPERTIES TIMEOUT 90)
  endif()
endforeach()
