# Fails when a C++ file under DIRS (relative to ROOT, comma-separated) includes a file whose
# path, resolved as the compiler would find it, matches FORBID; an include whose resolved
# path also matches ALLOW (optional) passes. A quoted include is resolved against the
# including file's folder when it starts with ./ or ../ or names a file there, else against
# ROOT (the project's include root); <> includes against ROOT. EXCLUDE (optional) is a folder
# under ROOT left out. WHAT says what such an include breaks.
#   cmake -DROOT=... -DDIRS=core,ui -DFORBID=... [-DALLOW=...] -DWHAT=... -P ScanIncludes.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/ScannedFiles.cmake)
set(directive "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
set(found "")
scanned_files(files)
foreach(file IN LISTS files)
    file(RELATIVE_PATH relative "${ROOT}" "${file}")
    get_filename_component(folder "${file}" DIRECTORY)
    file(RELATIVE_PATH relativeFolder "${ROOT}" "${folder}")
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "${directive}")
            continue()
        endif()
        set(quote "${CMAKE_MATCH_1}")
        set(included "${CMAKE_MATCH_2}")
        if(quote STREQUAL "\"" AND (included MATCHES "^\\.\\.?/" OR EXISTS "${folder}/${included}"))
            set(included "${relativeFolder}/${included}")
        endif()
        cmake_path(SET resolved NORMALIZE "${included}")
        if(NOT resolved MATCHES "${FORBID}")
            continue()
        endif()
        if(ALLOW AND resolved MATCHES "${ALLOW}")
            continue()
        endif()
        string(STRIP "${line}" line)
        string(APPEND found "\n  ${relative}: ${line} (${resolved})")
    endforeach()
endforeach()
fail_on_findings("${found}")
