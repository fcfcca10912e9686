# Fails when a tracked source file differs from what clang-format makes of it, and names the file.
# Run by ctest as: cmake -DSOURCE_DIR=... -DCLANG_FORMAT=... -P formatcheck.cmake
cmake_policy(VERSION 3.25)
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format was not found; scripts/install-deps installs it")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version)
if(NOT version MATCHES "version 14\\.")
  # Other versions break lines differently, so their verdict would not be the repo's.
  message(FATAL_ERROR "the format check needs clang-format 14, found: ${version}")
endif()

set(patterns src/*.cpp src/*.h tests/*.cpp tests/*.h bench/*.cpp bench/*.h tools/*.cpp tools/*.h)
execute_process(COMMAND git ls-files -- ${patterns}
  WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE listed RESULT_VARIABLE git_result
  ERROR_QUIET)
if(git_result EQUAL 0 AND listed)
  string(REPLACE "\n" ";" files "${listed}")
  list(FILTER files EXCLUDE REGEX "^$")
else()
  # Not a git checkout (an unpacked copy): every source file under the four folders.
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${patterns})
endif()

execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${files}
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result ERROR_VARIABLE complaints)
if(NOT result EQUAL 0)
  string(REGEX MATCHALL "[^\n]+: error: code should be clang-formatted" lines "${complaints}")
  set(differing)
  foreach(line ${lines})
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error: code should be clang-formatted$" "" file "${line}")
    list(APPEND differing ${file})
  endforeach()
  list(REMOVE_DUPLICATES differing)
  list(JOIN differing "\n  " named)
  message(FATAL_ERROR "not clang-formatted (run clang-format -i on them):\n  ${named}\n\n${complaints}")
endif()
list(LENGTH files count)
message(STATUS "${count} source files match clang-format")
