# Fails when a top-level folder of ROOT that holds C++ files is neither one of the app's
# folders (APP, comma-separated: every rule's folder list is made from them) nor one of the
# folders the rules leave alone on purpose (OTHER). A new folder of the app is thereby
# scanned by every rule that concerns it, or this fails until it is placed.
#   cmake -DROOT=... -DAPP=core,ui,... -DOTHER=tests,fuzz,... -P CheckFolderLists.cmake
# Every C++ extension counts, hidden folders too (but .git); a build folder, told apart by
# CMake's cache in it, holds generated sources of its own and is passed over.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/ScannedFiles.cmake)
string(REPLACE "," ";" app "${APP}")
string(REPLACE "," ";" other "${OTHER}")
file(GLOB entries LIST_DIRECTORIES true "${ROOT}/*")
set(unplaced "")
foreach(entry IN LISTS entries)
    get_filename_component(name "${entry}" NAME)
    if(NOT IS_DIRECTORY "${entry}" OR name STREQUAL ".git" OR name IN_LIST app OR name IN_LIST other)
        continue()
    endif()
    set(DIRS "${name}")
    scanned_files(sources)
    if(sources)
        string(APPEND unplaced "\n  ${name}/")
    endif()
endforeach()
foreach(name IN LISTS app)
    if(NOT IS_DIRECTORY "${ROOT}/${name}")
        string(APPEND unplaced "\n  ${name}/ (listed, but missing)")
    endif()
endforeach()
if(unplaced)
    message(FATAL_ERROR "folders the architecture rules do not place (tests/architecture/CMakeLists.txt):${unplaced}")
endif()
