# Reads every #include of every source of every part against the table of
# arrows and fails with the file and line of each include that crosses one.
#
#   cmake -DROOT=<source root> -DTABLE=<file> -P IncludeArrows.cmake
#
# TABLE is a CMake file that sets two lists (the top CMakeLists.txt writes
# them; tests/arrows makes small ones of its own):
#   TIRALUK_INCLUDE_PARTS   "<name> = <stem> <stem> ...": a part made of
#                           named files; a stem is a path from ROOT without
#                           extensions, so platform/IoError stands for
#                           IoError.h and IoError.cpp, platform/Version for
#                           the generated Version.h (Version.h.in).
#   TIRALUK_INCLUDE_ARROWS  "<part> -> <part> <part> ...": what the sources
#                           of a part may include besides their own part.
# Every other part is a folder under ROOT with its subfolders, less what a
# more specific part claims. A file belongs to the part of the named files
# that lists its stem, else to the longest folder part above it.
#
# An include is read the way the compiler finds it: "x" beside the including
# file first, then from ROOT (every library gets ROOT as include path, so
# that is where it lands); <x> counts only when its first folder is one of
# ROOT's, since then ROOT would resolve it too. Files whose path has a
# node_modules folder are the page's tools, not ours.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT TABLE)
    message(FATAL_ERROR "usage: cmake -DROOT=<source root> -DTABLE=<file> -P IncludeArrows.cmake")
endif()
include(${TABLE})

set(problems "")
macro(problem text)
    list(APPEND problems "${text}")
endmacro()

# The table.
set(file_parts "")
foreach(row IN LISTS TIRALUK_INCLUDE_PARTS)
    if(NOT row MATCHES "^[ ]*([^ =]+)[ ]*=(.*)$")
        message(FATAL_ERROR "table: a part of named files reads \"<name> = <stem> ...\", not \"${row}\"")
    endif()
    set(name ${CMAKE_MATCH_1})
    string(REGEX MATCHALL "[^ ]+" stems "${CMAKE_MATCH_2}")
    list(APPEND file_parts ${name})
    set(stems_of_${name} ${stems})
    foreach(stem IN LISTS stems)
        set(part_of_stem_${stem} ${name})
    endforeach()
endforeach()

set(parts "")
foreach(row IN LISTS TIRALUK_INCLUDE_ARROWS)
    if(NOT row MATCHES "^[ ]*([^ ]+)[ ]*->(.*)$")
        message(FATAL_ERROR "table: an arrow reads \"<part> -> <part> ...\", not \"${row}\"")
    endif()
    set(name ${CMAKE_MATCH_1})
    if(name IN_LIST parts)
        message(FATAL_ERROR "table: ${name} has two rows")
    endif()
    list(APPEND parts ${name})
    string(REGEX MATCHALL "[^ ]+" allowed_of_${name} "${CMAKE_MATCH_2}")
endforeach()
foreach(name IN LISTS file_parts)
    if(NOT name IN_LIST parts)
        message(FATAL_ERROR "table: the part ${name} has no row of arrows")
    endif()
endforeach()
set(folder_parts ${parts})
list(REMOVE_ITEM folder_parts ${file_parts})
foreach(name IN LISTS folder_parts)
    if(NOT IS_DIRECTORY ${ROOT}/${name})
        message(FATAL_ERROR "table: the part ${name} is no folder of ${ROOT} and no part of named files")
    endif()
endforeach()
foreach(name IN LISTS parts)
    foreach(to IN LISTS allowed_of_${name})
        if(NOT to IN_LIST parts)
            message(FATAL_ERROR "table: ${name} -> ${to}, but ${to} is no part (every part has a row)")
        endif()
    endforeach()
endforeach()

# part_of(<out> <path from ROOT>): the part a file belongs to, or "".
function(part_of out path)
    string(REGEX MATCH "^(.*/)?[^/.]*" stem "${path}")
    if(DEFINED part_of_stem_${stem})
        set(${out} ${part_of_stem_${stem}} PARENT_SCOPE)
        return()
    endif()
    set(best "")
    string(LENGTH "" best_length)
    foreach(name IN LISTS folder_parts)
        string(FIND "${path}" "${name}/" at)
        string(LENGTH "${name}" length)
        if(at EQUAL 0 AND length GREATER best_length)
            set(best ${name})
            set(best_length ${length})
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

# The sources: everything under a folder part, and the named files.
set(patterns "")
foreach(name IN LISTS folder_parts)
    foreach(ext h hpp cpp cc c h.in)
        list(APPEND patterns ${ROOT}/${name}/*.${ext})
    endforeach()
endforeach()
foreach(name IN LISTS file_parts)
    foreach(stem IN LISTS stems_of_${name})
        list(APPEND patterns ${ROOT}/${stem}.*)
    endforeach()
endforeach()
file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${ROOT} ${patterns})
list(FILTER sources EXCLUDE REGEX "(^|/)node_modules/")
list(REMOVE_DUPLICATES sources)
list(SORT sources)

file(GLOB root_folders LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*)

foreach(source IN LISTS sources)
    part_of(from ${source})
    get_filename_component(here ${source} DIRECTORY)
    file(READ ${ROOT}/${source} text)
    # One list element per line: first hide what a CMake list would split
    # on or group by.
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "[" "<open>" text "${text}")
    string(REPLACE "]" "<close>" text "${text}")
    string(REPLACE "\\" "/" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]*)[\">]")
            continue()
        endif()
        set(quoted ${CMAKE_MATCH_1})
        set(name ${CMAKE_MATCH_2})
        set(where "${source}:${number}")
        if(quoted STREQUAL "<")
            string(REGEX REPLACE "/.*" "" first "${name}")
            if(NOT name MATCHES "/" OR NOT first IN_LIST root_folders)
                continue()
            endif()
            set(target ${name})
        elseif(here AND EXISTS ${ROOT}/${here}/${name} AND NOT IS_DIRECTORY ${ROOT}/${here}/${name})
            set(target ${here}/${name})
        else()
            set(target ${name})
        endif()
        cmake_path(SET target NORMALIZE "${target}")
        get_filename_component(folder "${target}" DIRECTORY)
        if(target MATCHES "^\\.\\./" OR IS_ABSOLUTE "${target}")
            problem("${where}: includes ${name}, which lies outside the source tree")
            continue()
        endif()
        if(folder AND NOT IS_DIRECTORY ${ROOT}/${folder})
            problem("${where}: includes ${name}, but there is no folder ${folder}")
            continue()
        endif()
        if(NOT EXISTS ${ROOT}/${target} AND NOT EXISTS ${ROOT}/${target}.in)
            problem("${where}: includes ${name}, but there is no file ${target} (nor ${target}.in)")
            continue()
        endif()
        part_of(to ${target})
        if(to STREQUAL "")
            problem("${where}: includes ${target}, which is in no part of the table")
        elseif(NOT to STREQUAL from AND NOT to IN_LIST allowed_of_${from})
            string(REPLACE ";" " " may "${allowed_of_${from}}")
            if(may STREQUAL "")
                set(may "itself")
            endif()
            problem("${where}: includes ${target} (${to}), but ${from} may use only ${may}")
        endif()
    endforeach()
endforeach()

if(problems)
    foreach(text IN LISTS problems)
        message(NOTICE "${text}")
    endforeach()
    message(FATAL_ERROR "Includes cross the arrows of the table (TIRALUK_INCLUDE_ARROWS in CMakeLists.txt)")
endif()
