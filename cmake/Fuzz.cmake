# libFuzzer targets (fuzz/*Fuzz.cpp), one per reader of outside input, built only with
# TARVO_BUILD_FUZZ=ON and a compiler that has -fsanitize=fuzzer (clang with libclang-rt). Every
# library is instrumented for coverage; scripts/fuzz.sh configures, builds and runs them.
option(TARVO_BUILD_FUZZ "Build the libFuzzer targets in fuzz/" OFF)

if(TARVO_BUILD_FUZZ)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer")
  set(CMAKE_REQUIRED_LINK_OPTIONS "-fsanitize=fuzzer")
  check_cxx_source_compiles([[
    #include <cstddef>
    #include <cstdint>
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
  ]] TARVO_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)

  if(NOT TARVO_HAVE_LIBFUZZER)
    message(WARNING "TARVO_BUILD_FUZZ: ${CMAKE_CXX_COMPILER} has no -fsanitize=fuzzer; the fuzz targets are not built")
  else()
    # Clang 14 cannot place UBSan's function-type check beside the coverage counters in coroutine code
    # ("cannot represent a difference across sections"); that one check is left out here.
    set(TARVO_FUZZ_FLAGS -fsanitize=fuzzer-no-link)
    if(TARVO_SANITIZE)
      list(APPEND TARVO_FUZZ_FLAGS -fno-sanitize=function)
    endif()
    foreach(lib IN LISTS TARVO_ALL_LIBRARIES)
      get_target_property(kind ${lib} TYPE)
      if(NOT kind STREQUAL "INTERFACE_LIBRARY")
        target_compile_options(${lib} PRIVATE ${TARVO_FUZZ_FLAGS})
      endif()
    endforeach()
    file(GLOB TARVO_FUZZ_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/fuzz/*Fuzz.cpp")
    add_custom_target(tarvo_fuzz)
    foreach(src IN LISTS TARVO_FUZZ_SOURCES)
      get_filename_component(name "${src}" NAME_WE)
      add_executable(${name} "${src}")
      target_compile_options(${name} PRIVATE ${TARVO_FUZZ_FLAGS} -fsanitize=fuzzer)
      target_link_options(${name} PRIVATE -fsanitize=fuzzer)
      target_link_libraries(${name} PRIVATE ${TARVO_ALL_LIBRARIES} $<TARGET_NAME_IF_EXISTS:tarvo_app>)
      tarvo_reads_shipped_data(${name})
      set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/fuzz")
      add_dependencies(tarvo_fuzz ${name})
    endforeach()
  endif()
endif()
