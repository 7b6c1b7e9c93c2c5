# What the scans share: the C++ files they read, and how they fail.

# Every .h and .cpp file under DIRS (folders under ROOT, comma-separated), less those under
# EXCLUDE (optional, a folder under ROOT), into `out`.
function(scanned_files out)
    string(REPLACE "," ";" dirs "${DIRS}")
    set(result "")
    foreach(dir IN LISTS dirs)
        file(GLOB_RECURSE files "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
        foreach(file IN LISTS files)
            if(NOT (EXCLUDE AND file MATCHES "^${ROOT}/${EXCLUDE}/"))
                list(APPEND result "${file}")
            endif()
        endforeach()
    endforeach()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Fails with WHAT and what was found, when anything was.
function(fail_on_findings found)
    if(found)
        message(FATAL_ERROR "${WHAT}:${found}")
    endif()
endfunction()
