# Fails when a C++ file under DIRS (relative to ROOT, comma-separated) has a line
# matching PATTERN; EXCLUDE (optional) is a folder under ROOT left out. WHAT says
# what such a line breaks.
#   cmake -DROOT=... -DDIRS=core,ui -DPATTERN=... -DWHAT=... -P ScanSources.cmake
string(REPLACE "," ";" dirs "${DIRS}")
set(found "")
foreach(dir IN LISTS dirs)
    file(GLOB_RECURSE files "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
    foreach(file IN LISTS files)
        if(EXCLUDE AND file MATCHES "^${ROOT}/${EXCLUDE}/")
            continue()
        endif()
        file(STRINGS "${file}" lines REGEX "${PATTERN}")
        foreach(line IN LISTS lines)
            file(RELATIVE_PATH relative "${ROOT}" "${file}")
            string(STRIP "${line}" line)
            string(APPEND found "\n  ${relative}: ${line}")
        endforeach()
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "${WHAT}:${found}")
endif()
