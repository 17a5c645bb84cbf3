# Shared settings for every Spinforge target.

add_library(spinforge_options INTERFACE)
target_compile_options(spinforge_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
                                                   -Wold-style-cast)
if(SPINFORGE_WERROR)
  target_compile_options(spinforge_options INTERFACE -Werror)
endif()
if(SPINFORGE_SANITIZE)
  target_compile_options(spinforge_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                     -fno-sanitize-recover=undefined)
  target_link_options(spinforge_options INTERFACE -fsanitize=address,undefined)
endif()
if(SPINFORGE_TSAN)
  if(SPINFORGE_SANITIZE)
    message(FATAL_ERROR "SPINFORGE_TSAN and SPINFORGE_SANITIZE cannot be combined: use the tsan and asan presets apart")
  endif()
  target_compile_options(spinforge_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(spinforge_options INTERFACE -fsanitize=thread)
endif()

# spinforge_library(<name> <folder> [DEPS ...]): one library per source folder; headers are
# included by their path under src/ (e.g. "engine/core/Node.h").
function(spinforge_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC spinforge_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# spinforge_test(<name> SOURCES ... DEPS ...): one GoogleTest executable, its cases listed in ctest.
function(spinforge_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE spinforge_options ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "SPINFORGE_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content")
endfunction()
