# Third-party libraries, all from Debian packages (scripts/setup.sh installs them).
find_package(Threads REQUIRED)
if(QUENLITH_TESTS)
  find_package(GTest REQUIRED)
  # Only the tests read ICU: they compare the character data of our own with it.
  find_package(ICU REQUIRED COMPONENTS uc)
endif()
find_package(fmt REQUIRED)
# The formatting library's compiled part is built from its headers into our own static library,
# so that loading the add-on maps no shared formatting library. Its users compile with the package
# target's settings: they only give the library's API default visibility, which the add-on hides
# again (--exclude-libs), and objects compiled before stay valid in the compiler cache.
add_library(quenlith_fmt STATIC ${CMAKE_SOURCE_DIR}/third_party/fmt_compiled.cpp)
foreach(property INTERFACE_INCLUDE_DIRECTORIES INTERFACE_COMPILE_DEFINITIONS)
  get_target_property(value fmt::fmt ${property})
  set_property(TARGET quenlith_fmt PROPERTY ${property} ${value})
endforeach()
find_package(nlohmann_json REQUIRED)
find_package(yaml-cpp REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET re2)

# yaml-cpp's Debian config names its target either way depending on the release.
if(TARGET yaml-cpp::yaml-cpp)
  set(YAML_CPP_TARGET yaml-cpp::yaml-cpp)
else()
  set(YAML_CPP_TARGET yaml-cpp)
endif()
