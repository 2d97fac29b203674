# One library per src/ folder. Sources are globbed so that a new file needs no edit here.
set(TARVO_ALL_LIBRARIES "")
set(TARVO_LIBRARY_FOLDERS "")

# DEPS are what the library's headers build on (its users get them too); PRIVATE_DEPS what only its .cpp
# files use.
function(tarvo_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  set(dir "${PROJECT_SOURCE_DIR}/src/${folder}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    # A floor not built yet: an empty interface target keeps the dependency lines valid.
    add_library(tarvo_${folder} INTERFACE)
    set(filtered "")
    foreach(dep IN LISTS ARG_DEPS)
      list(APPEND filtered ${dep})
    endforeach()
    target_link_libraries(tarvo_${folder} INTERFACE ${filtered} ${ARG_PRIVATE_DEPS})
    target_include_directories(tarvo_${folder} INTERFACE "${PROJECT_SOURCE_DIR}/src")
  else()
    add_library(tarvo_${folder} STATIC ${sources})
    target_include_directories(tarvo_${folder} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(tarvo_${folder} PUBLIC ${ARG_DEPS})
    if(ARG_PRIVATE_DEPS)
      target_link_libraries(tarvo_${folder} PRIVATE ${ARG_PRIVATE_DEPS})
    endif()
    if(folder STREQUAL "engine")
      # Only the settings read the shipped data folder's path: an absolute path in every file's flags would
      # keep the compiler cache from serving one checkout's objects to another.
      set_property(SOURCE "${dir}/base/Settings.cpp" APPEND PROPERTY COMPILE_DEFINITIONS
                   TARVO_DEFAULT_DATA_DIR="${TARVO_DATA_DIR}")
    endif()
  endif()
  set(TARVO_ALL_LIBRARIES ${TARVO_ALL_LIBRARIES} tarvo_${folder} PARENT_SCOPE)
  set(TARVO_LIBRARY_FOLDERS ${TARVO_LIBRARY_FOLDERS} ${folder} PARENT_SCOPE)
endfunction()

# Test, bench and fuzz programs that open the shipped data folder by its path.
function(tarvo_reads_shipped_data target)
  target_compile_definitions(${target} PRIVATE TARVO_DEFAULT_DATA_DIR="${TARVO_DATA_DIR}")
endfunction()

# Fixtures and loopback servers shared by every test binary; the loopback game web server runs on
# cpp-httplib (its Debian build wants its compile flags, hence pkg-config).
function(tarvo_test_support)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(CPPHTTPLIB QUIET IMPORTED_TARGET cpp-httplib)
  endif()
  set(dir "${PROJECT_SOURCE_DIR}/tests/support")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(sources)
    add_library(tarvo_test_support STATIC ${sources})
  else()
    add_library(tarvo_test_support INTERFACE)
  endif()
  get_target_property(kind tarvo_test_support TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(tarvo_test_support INTERFACE "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(tarvo_test_support INTERFACE tarvo_engine tarvo_platform GTest::gtest GTest::gmock)
  else()
    target_include_directories(tarvo_test_support PUBLIC "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(tarvo_test_support PUBLIC tarvo_engine tarvo_platform GTest::gtest GTest::gmock)
    # The local game web server's endpoints behind the loopback server, for the client tests.
    target_link_libraries(tarvo_test_support PRIVATE tarvo_web_server)
    if(CPPHTTPLIB_FOUND)
      target_link_libraries(tarvo_test_support PRIVATE PkgConfig::CPPHTTPLIB)
      target_compile_definitions(tarvo_test_support PRIVATE TARVO_HAVE_CPPHTTPLIB=1)
    endif()
  endif()
  target_compile_definitions(tarvo_test_support INTERFACE TARVO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

# One test binary per src/ folder, from tests/<folder>/**.cpp, with the shared test main that saves and
# puts back the process-wide state around each test (every floor above the platform sits on the core).
function(tarvo_tests folder)
  set(dir "${PROJECT_SOURCE_DIR}/tests/${folder}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target tarvo_${folder}_tests)
  add_executable(${target} ${sources} "${PROJECT_SOURCE_DIR}/tests/main/TestMain.cpp")
  target_link_libraries(${target} PRIVATE tarvo_${folder} tarvo_test_support GTest::gmock)
  tarvo_reads_shipped_data(${target})
  if(NOT folder STREQUAL "engine" AND NOT folder STREQUAL "platform")
    target_compile_definitions(${target} PRIVATE TARVO_TEST_LINKS_CORE=1)
  endif()
  # A sanitized build plays the long scene hunts many times slower, beside every other test: it gives each
  # test twice the time the test command gives by default.
  # The app's tests play whole sessions and simulator runs, beside the long simulator runs of the test
  # command on every core: they get that time too.
  set(slow_build_props)
  if(TARVO_SANITIZE OR folder STREQUAL "app")
    set(slow_build_props TIMEOUT 600)
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TARVO_TEST=1;TARVO_PERSISTENT_DIR=${PROJECT_BINARY_DIR}/test-persistent"
    ${slow_build_props})
endfunction()
