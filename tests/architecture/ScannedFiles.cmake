# What the scans share: the C++ files they read, and how they fail.

# Every extension a C++ file of ours may carry: sources (module units among them), headers and
# the files headers pull in.
set(velmora_cxx_sources c cc cpp cxx c++ C cppm ixx mpp)
set(velmora_cxx_headers h hh hpp hxx h++ H ipp inl tcc tpp txx)
set(velmora_cxx_extensions ${velmora_cxx_sources} ${velmora_cxx_headers})

# Globbing patterns under `folder` for the given extensions, into `out`.
function(velmora_cxx_patterns out folder)
    set(patterns "")
    foreach(extension IN LISTS ARGN)
        list(APPEND patterns "${folder}/*.${extension}")
    endforeach()
    set(${out} "${patterns}" PARENT_SCOPE)
endfunction()

# Appends to `result` (in the caller) the C++ files of `extensions` under `folder`, passing
# over build folders (those that hold CMakeCache.txt), symlinked folders and EXCLUDE.
function(velmora_walk folder)
    if(EXISTS "${folder}/CMakeCache.txt" OR (EXCLUDE AND folder STREQUAL "${ROOT}/${EXCLUDE}"))
        return()
    endif()
    velmora_cxx_patterns(patterns "${folder}" ${extensions})
    file(GLOB files LIST_DIRECTORIES false ${patterns})
    file(GLOB entries LIST_DIRECTORIES true "${folder}/*")
    foreach(entry IN LISTS entries)
        if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
            velmora_walk("${entry}")
            list(APPEND files ${walked})
        endif()
    endforeach()
    set(walked "${files}" PARENT_SCOPE)
endfunction()

# Every C++ file (of the extensions given, all of them by default) under DIRS (folders under
# ROOT, comma-separated), less those under EXCLUDE (optional, a folder under ROOT) and in
# build folders, into `out`.
function(scanned_files out)
    set(extensions ${ARGN})
    if(NOT extensions)
        set(extensions ${velmora_cxx_extensions})
    endif()
    string(REPLACE "," ";" dirs "${DIRS}")
    set(result "")
    foreach(dir IN LISTS dirs)
        if(IS_DIRECTORY "${ROOT}/${dir}")
            velmora_walk("${ROOT}/${dir}")
            list(APPEND result ${walked})
        endif()
    endforeach()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Fails with WHAT and what was found, when anything was.
function(fail_on_findings found)
    if(found)
        message(FATAL_ERROR "${WHAT}:${found}")
    endif()
endfunction()
