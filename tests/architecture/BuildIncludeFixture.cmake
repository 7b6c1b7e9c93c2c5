# Builds the include-forms fixture (SOURCE) in BUILD with Ninja and writes its include graph
# to OUT. The symlinks the fixture needs are made in a copy of it, so the tree holds none, and
# there each X.after-build replaces X once the build is done.
#   cmake -DSOURCE=... -DBUILD=... -DOUT=... -DCXX=... [-DNINJA=...] -P BuildIncludeFixture.cmake
cmake_minimum_required(VERSION 3.20)
set(copy "${BUILD}/src")
set(binary "${BUILD}/build")
file(REMOVE_RECURSE "${copy}")
file(MAKE_DIRECTORY "${copy}")
file(COPY "${SOURCE}/" DESTINATION "${copy}")
# A header of ui/ that is market's under another name, and a folder of ui/ that is market/.
file(CREATE_LINK ../market/VMCarListRow.h "${copy}/ui/LinkedRow.h" SYMBOLIC)
file(CREATE_LINK ../market "${copy}/ui/linked" SYMBOLIC)
if(NOT NINJA)
    set(NINJA ninja)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -G Ninja -S "${copy}" -B "${binary}" -DCMAKE_CXX_COMPILER=${CXX}
    -DCMAKE_MAKE_PROGRAM=${NINJA} OUTPUT_QUIET RESULT_VARIABLE failed ERROR_VARIABLE errors)
if(NOT failed)
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${binary}" RESULT_VARIABLE failed OUTPUT_VARIABLE errors
        ERROR_VARIABLE errors)
endif()
if(failed)
    message(FATAL_ERROR "the include fixture does not build:\n${errors}")
endif()
# Files edited after the build: each X.after-build becomes X, so the build is behind them.
file(GLOB_RECURSE edits "${copy}/*.after-build")
foreach(edit IN LISTS edits)
    string(REGEX REPLACE "\\.after-build$" "" edited "${edit}")
    file(RENAME "${edit}" "${edited}")
    file(TOUCH "${edited}") # as an edit would: the copy kept the fixture's own time
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${copy} -DBUILD=${binary} -DAPP=${APP} -DOUT=${OUT}
    -DNINJA=${NINJA} -P ${CMAKE_CURRENT_LIST_DIR}/IncludeGraph.cmake COMMAND_ERROR_IS_FATAL ANY)
