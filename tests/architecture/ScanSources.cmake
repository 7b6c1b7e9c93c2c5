# Fails when a C++ file under DIRS (relative to ROOT, comma-separated) has a line
# matching PATTERN; a line that also matches ALLOW (optional) passes, and so does every line
# of ALLOW_FILES (optional, comma-separated paths under ROOT) and of a file with a line that
# matches UNLESS_FILE_HAS (optional). EXCLUDE (optional) is a folder under ROOT left out. WHAT
# says what such a line breaks.
#   cmake -DROOT=... -DDIRS=core,ui -DPATTERN=... [-DALLOW=...] [-DALLOW_FILES=...] [-DUNLESS_FILE_HAS=...]
#         -DWHAT=... -P ScanSources.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/ScannedFiles.cmake)
string(REPLACE "," ";" allowedFiles "${ALLOW_FILES}")
set(found "")
scanned_files(files)
foreach(file IN LISTS files)
    file(RELATIVE_PATH relative "${ROOT}" "${file}")
    if(relative IN_LIST allowedFiles)
        continue()
    endif()
    file(STRINGS "${file}" lines REGEX "${PATTERN}")
    if(lines AND UNLESS_FILE_HAS)
        file(STRINGS "${file}" answered REGEX "${UNLESS_FILE_HAS}" LIMIT_COUNT 1)
        if(answered)
            continue()
        endif()
    endif()
    foreach(line IN LISTS lines)
        if(ALLOW AND line MATCHES "${ALLOW}")
            continue()
        endif()
        string(STRIP "${line}" line)
        string(APPEND found "\n  ${relative}: ${line}")
    endforeach()
endforeach()
fail_on_findings("${found}")
