# Fails when clang-format, with the project's .clang-format, would change a C++ file that git
# tracks under ROOT; EXCLUDE (optional) is a regular expression of paths under ROOT left out.
# It also fails on a tracked .clang-format (or _clang-format) below ROOT's own, which would give
# its folder a layout of its own or none (DisableFormat): only OWN_LAYOUT (optional, a regular
# expression of such files) may carry one: the rule fixtures, laid out as the rules must see.
# Without clang-format it says so and checks nothing (the test is then skipped).
#   cmake -DROOT=... [-DEXCLUDE=...] [-DOWN_LAYOUT=...] -P CheckFormat.cmake
cmake_minimum_required(VERSION 3.20)
find_program(CLANG_FORMAT NAMES clang-format clang-format-19 clang-format-18 clang-format-17 clang-format-16
    clang-format-15 clang-format-14)
if(NOT CLANG_FORMAT)
    message("clang-format is not installed: the layout is not checked (scripts/setup installs it)")
    return()
endif()
find_program(GIT git REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/../architecture/ScannedFiles.cmake)
set(patterns "")
foreach(extension IN LISTS velmora_cxx_extensions)
    list(APPEND patterns "*.${extension}")
endforeach()
execute_process(COMMAND ${GIT} ls-files -- ${patterns} WORKING_DIRECTORY "${ROOT}"
    OUTPUT_VARIABLE tracked OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" tracked "${tracked}")

# Layouts of their own below ROOT's.
execute_process(COMMAND ${GIT} ls-files -- "*/.clang-format" "*/_clang-format" WORKING_DIRECTORY "${ROOT}"
    OUTPUT_VARIABLE layouts OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" layouts "${layouts}")
set(ownLayouts "")
foreach(layout IN LISTS layouts)
    if(NOT (OWN_LAYOUT AND layout MATCHES "${OWN_LAYOUT}") AND NOT (EXCLUDE AND layout MATCHES "${EXCLUDE}"))
        string(APPEND ownLayouts "\n  ${layout}")
    endif()
endforeach()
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
set(failures "")
if(count GREATER 0)
    list(JOIN changed "\n  " changed)
    string(APPEND failures "clang-format would change ${count} file(s); run `git clang-format` on your change, "
        "or `clang-format -i <file>`:\n  ${changed}\n")
endif()
if(ownLayouts)
    string(APPEND failures "a folder's own .clang-format exempts it from the project's layout; remove it "
        "(only the rule fixtures keep theirs):${ownLayouts}\n")
endif()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "clang-format failed:\n${report}")
endif()
