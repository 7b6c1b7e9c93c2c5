# Runs a benchmark's smoke run with HOME an empty folder (and the XDG folders unset, so that they
# follow it), and fails when the run failed or left anything there.
#
#   cmake -DHOME_DIR=<folder> -P SmokeInEmptyHome.cmake -- <program> [<argument>...]
set(command)
set(take FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
    if(take)
        list(APPEND command "${CMAKE_ARGV${i}}")
    elseif(CMAKE_ARGV${i} STREQUAL "--")
        set(take TRUE)
    endif()
endforeach()
if(NOT command OR NOT HOME_DIR)
    message(FATAL_ERROR "usage: cmake -DHOME_DIR=<folder> -P SmokeInEmptyHome.cmake -- <program> [<argument>...]")
endif()

file(REMOVE_RECURSE "${HOME_DIR}")
file(MAKE_DIRECTORY "${HOME_DIR}")
set(ENV{HOME} "${HOME_DIR}")
foreach(variable XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_STATE_HOME)
    unset(ENV{${variable}})
endforeach()

execute_process(COMMAND ${command} RESULT_VARIABLE result)
if(NOT result STREQUAL "0")
    message(FATAL_ERROR "${command} ended with ${result}")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true "${HOME_DIR}/*")
if(left)
    list(JOIN left "\n  " listed)
    message(FATAL_ERROR "${command} wrote into its HOME, which must stay empty:\n  ${listed}")
endif()
