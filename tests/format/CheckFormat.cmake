# Fails when clang-format, with the project's .clang-format, would change a C++ file that git
# tracks under ROOT; EXCLUDE (optional) is a regular expression of paths under ROOT left out.
# Without clang-format it says so and checks nothing (the test is then skipped).
#   cmake -DROOT=... [-DEXCLUDE=...] -P CheckFormat.cmake
cmake_minimum_required(VERSION 3.20)
find_program(CLANG_FORMAT NAMES clang-format clang-format-19 clang-format-18 clang-format-17 clang-format-16
    clang-format-15 clang-format-14)
if(NOT CLANG_FORMAT)
    message("clang-format is not installed: the layout is not checked (scripts/setup installs it)")
    return()
endif()
find_program(GIT git REQUIRED)
execute_process(COMMAND ${GIT} ls-files -- "*.h" "*.cpp" WORKING_DIRECTORY "${ROOT}"
    OUTPUT_VARIABLE tracked OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" tracked "${tracked}")
set(files "")
foreach(file IN LISTS tracked)
    if(EXCLUDE AND file MATCHES "${EXCLUDE}")
        continue()
    endif()
    list(APPEND files "${file}")
endforeach()
if(NOT files)
    message(FATAL_ERROR "no tracked C++ file under ${ROOT}")
endif()
# --dry-run names every line it would change as "<file>:<line>:<column>: error: ..."; one
# file a line is enough to say what to format.
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files} WORKING_DIRECTORY "${ROOT}"
    ERROR_VARIABLE report RESULT_VARIABLE result)
string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: (error|warning): code should be clang-formatted" changes
    "${report}")
set(changed "")
foreach(change IN LISTS changes)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: .*" "" file "${change}")
    list(APPEND changed "${file}")
endforeach()
list(REMOVE_DUPLICATES changed)
list(LENGTH changed count)
if(count GREATER 0)
    list(JOIN changed "\n  " changed)
    message(FATAL_ERROR "clang-format would change ${count} file(s); run `git clang-format` on your change, "
        "or `clang-format -i <file>`:\n  ${changed}")
endif()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "clang-format failed:\n${report}")
endif()
