# Lays libraries and plug-ins out as bundles in the application folder, each a
# folder with Info.plist, its module and Resources/:
#
#   Quivera.app/Info.plist, Resources/            the main bundle (bin/ holds the program)
#   Quivera.app/Frameworks/<Name>.framework/      a library with its resources
#   Quivera.app/PlugIns/<Name>.<extension>/       a loadable plug-in module
#
# Common options:
#   IDENTIFIER id           CFBundleIdentifier (default org.quivera.<Name>)
#   DISPLAY_NAME text       CFBundleName (default <Name>)
#   VERSION v               CFBundleShortVersionString (default the project's version)
#   COPYRIGHT text          NSHumanReadableCopyright
#   DEVELOPMENT_REGION r    CFBundleDevelopmentRegion (default English)
#   RESOURCES folder        copied as the bundle's Resources/ (English.lproj/*.strings and the rest)
#   INFO key value ...      further string entries of Info.plist
#   DESTINATION folder      where the bundle goes, instead of the application folder

function(_quivera_xml_escape out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Writes <bundle>/Info.plist (or INFO_OUTPUT) and copies the resources
# before `target` builds. `executable` may hold generator expressions.
function(_quivera_bundle_contents target bundle executable package_type)
  cmake_parse_arguments(ARG "" "IDENTIFIER;DISPLAY_NAME;VERSION;COPYRIGHT;DEVELOPMENT_REGION;RESOURCES;PRINCIPAL_CLASS;INFO_OUTPUT"
                        "INFO" ${ARGN})
  if(NOT ARG_INFO_OUTPUT)
    set(ARG_INFO_OUTPUT ${bundle}/Info.plist)
  endif()
  if(NOT ARG_IDENTIFIER)
    set(ARG_IDENTIFIER "org.quivera.${target}")
  endif()
  if(NOT ARG_DISPLAY_NAME)
    set(ARG_DISPLAY_NAME "${target}")
  endif()
  if(NOT ARG_VERSION)
    set(ARG_VERSION "${PROJECT_VERSION}")
  endif()
  if(NOT ARG_DEVELOPMENT_REGION)
    set(ARG_DEVELOPMENT_REGION "English")
  endif()
  set(entries
    CFBundleDevelopmentRegion "${ARG_DEVELOPMENT_REGION}"
    CFBundleExecutable "@QUIVERA_BUNDLE_EXECUTABLE@"
    CFBundleIdentifier "${ARG_IDENTIFIER}"
    CFBundleName "${ARG_DISPLAY_NAME}"
    CFBundlePackageType "${package_type}"
    CFBundleShortVersionString "${ARG_VERSION}")
  if(ARG_COPYRIGHT)
    list(APPEND entries NSHumanReadableCopyright "${ARG_COPYRIGHT}")
  endif()
  if(ARG_PRINCIPAL_CLASS)
    list(APPEND entries NSPrincipalClass "${ARG_PRINCIPAL_CLASS}")
  endif()
  list(APPEND entries ${ARG_INFO})
  list(LENGTH entries count)
  math(EXPR odd "${count} % 2")
  if(odd)
    message(FATAL_ERROR "${target}: INFO needs a value for every key")
  endif()

  set(content "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n")
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET entries ${i} key)
    list(GET entries ${j} value)
    _quivera_xml_escape(key "${key}")
    _quivera_xml_escape(value "${value}")
    string(APPEND content "\t<key>${key}</key>\n\t<string>${value}</string>\n")
  endforeach()
  string(APPEND content "</dict>\n</plist>\n")
  # Put in after escaping, which would break a generator expression.
  string(REPLACE "@QUIVERA_BUNDLE_EXECUTABLE@" "${executable}" content "${content}")
  file(GENERATE OUTPUT ${ARG_INFO_OUTPUT} CONTENT "${content}")

  if(ARG_RESOURCES)
    get_filename_component(resources "${ARG_RESOURCES}" ABSOLUTE)
    # Copied on every build: cheap, and edits to strings tables show at once.
    add_custom_target(${target}_resources
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${resources} ${bundle}/Resources
      COMMENT "Copying the resources of ${target}")
    add_dependencies(${target} ${target}_resources)
  endif()
endfunction()

# quivera_framework(NAME FOLDER [EXCLUDE ...] [DEPS ...] [PRIVATE_DEPS ...] [common options])
# A shared library (every .cpp in FOLDER, as quivera_library) whose file lives
# in <Name>.framework/ beside its Info.plist and resources, so that
# Bundle::bundleForClass finds the framework of each of its classes. The
# common options come first: a list option (EXCLUDE, DEPS) takes every word
# up to the next of its own keywords.
function(quivera_framework name folder)
  cmake_parse_arguments(ARG "" "DESTINATION" "EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_DESTINATION)
    set(ARG_DESTINATION ${QUIVERA_APP_DIR}/Frameworks)
  endif()
  set(bundle ${ARG_DESTINATION}/${name}.framework)
  quivera_library(${name} ${folder} EXCLUDE ${ARG_EXCLUDE} DEPS ${ARG_DEPS} PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${bundle})
  # CMake takes any "*.framework" folder for a macOS framework and puts its
  # parent on the run path, so whoever links the library is told the folder itself.
  target_link_options(${name} INTERFACE "LINKER:-rpath,${bundle}")
  _quivera_bundle_contents(${name} ${bundle} "$<TARGET_FILE_NAME:${name}>" FMWK ${ARG_UNPARSED_ARGUMENTS})
endfunction()

# quivera_plugin(NAME FOLDER PRINCIPAL_CLASS class [EXTENSION ext] [DEPS ...] [common options])
# A loadable module (every .cpp in FOLDER) in <Name>.<ext>/ (ext defaults to
# "qvui"), loaded at run time by Bundle::load; its classes register themselves.
# Once the module is linked, quivera_bundle_classes loads it and writes the
# bundle's Info.plist with the classes it defines ("QVBundleClasses"), so the
# program can leave it unloaded until one of them is needed; and with
# "QVBundleLoadsAtLaunch" when loading it does more than register them (its
# categories add operations to other classes, or the principal class has an
# initializer, which the loader runs at launch).
function(quivera_plugin name folder)
  cmake_parse_arguments(ARG "" "DESTINATION;EXTENSION;PRINCIPAL_CLASS" "DEPS" ${ARGN})
  if(NOT ARG_PRINCIPAL_CLASS)
    message(FATAL_ERROR "quivera_plugin(${name}): PRINCIPAL_CLASS is required")
  endif()
  if(NOT ARG_EXTENSION)
    set(ARG_EXTENSION qvui)
  endif()
  if(NOT ARG_DESTINATION)
    set(ARG_DESTINATION ${QUIVERA_APP_DIR}/PlugIns)
  endif()
  set(bundle ${ARG_DESTINATION}/${name}.${ARG_EXTENSION})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_library(${name} MODULE ${sources})
  quivera_unity_build(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  quivera_hide_symbols(${name})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so" LIBRARY_OUTPUT_DIRECTORY ${bundle})
  set(info_template ${CMAKE_CURRENT_BINARY_DIR}/${name}.Info.plist)
  _quivera_bundle_contents(${name} ${bundle} "${name}.so" BNDL PRINCIPAL_CLASS ${ARG_PRINCIPAL_CLASS}
                           INFO_OUTPUT ${info_template} ${ARG_UNPARSED_ARGUMENTS})
  set(launch_reason)
  foreach(source ${sources})
    file(READ ${source} text)
    if(text MATCHES "${ARG_PRINCIPAL_CLASS}::describeClass" AND text MATCHES "\\.initialize\\(")
      set(launch_reason "its principal class has an initializer")
    endif()
  endforeach()
  # The tool's child loads the module under the sanitizers too; what the
  # module's libraries keep at exit is not the build's to report.
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:quivera_bundle_classes> $<TARGET_FILE:${name}> ${info_template} ${bundle}/Info.plist
            ${launch_reason}
    VERBATIM)
  add_dependencies(${name} quivera_bundle_classes)
  # The verdict that loading the module does not end the process, beside it
  # (kits/QVKFoundation/QVKModuleCheck.h): none when it does, and the build goes on.
  if(TARGET qvk-module-check)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
              sh -c "\"$0\" --record \"$1\" || true" $<TARGET_FILE:qvk-module-check> $<TARGET_FILE:${name}>
      VERBATIM)
    add_dependencies(${name} qvk-module-check)
  endif()
  # A changed template relinks the module, and so rewrites the Info.plist.
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${info_template})
endfunction()

# quivera_main_bundle(PROGRAM [common options])
# The application folder's own Info.plist and Resources/ for the program
# target PROGRAM, which lives in bin/.
function(quivera_main_bundle program)
  _quivera_bundle_contents(${program} ${QUIVERA_APP_DIR} "bin/$<TARGET_FILE_NAME:${program}>" APPL ${ARGN})
endfunction()
