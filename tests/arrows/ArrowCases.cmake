# Runs the include reader (CHECK) over one small tree per case and compares
# its verdict with the case's.
#
#   cmake -DCHECK=<IncludeArrows.cmake> -DWORK=<scratch folder> -P ArrowCases.cmake
cmake_minimum_required(VERSION 3.25)

# The tree every case starts from: a folder with a plain core, an allowed
# and a forbidden neighbour, a generated header, and a folder of no part.
set(fixture_files
    text/Texts.h engine/Game.h board/BoardModel.h
    platform/IoError.h platform/Guard.h platform/Version.h.in
    tests/fakes/Fakes.h)
set(fixture_parts "platform-core = platform/IoError platform/Version")
set(fixture_arrows
    "text ->"
    "engine -> text"
    "board -> engine text platform-core"
    "platform-core -> text"
    "platform -> platform-core text")

# name | file the include is written in | its line | what the reader must
# say, "" where it must pass | arrows instead of the fixture's ("," between
# rows), "" for the fixture's. The include stands on line 3 of its file,
# after a line with an unbalanced bracket and a semicolon and an empty line,
# which a reader that splits lines as a CMake list would miscount.
set(cases
    [[own part|engine/Case.cpp|#include "engine/Game.h"||]]
    [[beside the including file|engine/Case.cpp|#include "Game.h"||]]
    [[along an arrow|engine/Case.cpp|#include "text/Texts.h"||]]
    [[a system header|engine/Case.cpp|#include <vector>||]]
    [[the allowed core of a folder|board/Case.cpp|#include "platform/IoError.h"||]]
    [[a header generated from .in|board/Case.cpp|#include "platform/Version.h"||]]
    [[against the arrow|engine/Case.cpp|#include "board/BoardModel.h"|engine/Case.cpp:3: includes board/BoardModel.h (board), but engine may use only text|]]
    [[against the arrow from a header|engine/Case.h|#  include "board/BoardModel.h"|engine/Case.h:3: includes board/BoardModel.h (board)|]]
    [[against the arrow in angle brackets|engine/Case.cpp|#include <board/BoardModel.h>|engine/Case.cpp:3: includes board/BoardModel.h (board)|]]
    [[against the arrow by ..|engine/Case.cpp|#include "../board/BoardModel.h"|engine/Case.cpp:3: includes board/BoardModel.h (board)|]]
    [[the rest of a folder whose core is allowed|board/Case.cpp|#include "platform/Guard.h"|board/Case.cpp:3: includes platform/Guard.h (platform), but board may use only engine text platform-core|]]
    [[from a core to the rest of its folder|platform/IoError.cpp|#include "platform/Guard.h"|platform/IoError.cpp:3: includes platform/Guard.h (platform), but platform-core may use only text|]]
    [[a part that may use nothing|text/Case.cpp|#include "engine/Game.h"|text/Case.cpp:3: includes engine/Game.h (engine), but text may use only itself|]]
    [[a folder that does not exist|engine/Case.cpp|#include "nowhere/Thing.h"|engine/Case.cpp:3: includes nowhere/Thing.h, but there is no folder nowhere|]]
    [[a file that does not exist|engine/Case.cpp|#include "text/Missing.h"|engine/Case.cpp:3: includes text/Missing.h, but there is no file text/Missing.h|]]
    [[a folder of no part|engine/Case.cpp|#include "tests/fakes/Fakes.h"|engine/Case.cpp:3: includes tests/fakes/Fakes.h, which is in no part of the table|]]
    [[outside the tree|engine/Case.cpp|#include "../../Elsewhere.h"|engine/Case.cpp:3: includes ../../Elsewhere.h, which lies outside the source tree|]]
    [[an arrow to no part|engine/Case.cpp|#include "engine/Game.h"|table: engine -> txet, but txet is no part|text ->,engine -> txet,board ->,platform-core ->,platform ->]]
    [[a part that is no folder|engine/Case.cpp|#include "engine/Game.h"|table: the part undo is no folder|text ->,engine ->,board ->,platform-core ->,platform ->,undo -> engine]]
)

set(failed "")
set(index 0)
foreach(case IN LISTS cases)
    math(EXPR index "${index} + 1")
    string(REPLACE "|" ";" fields "${case}")
    list(LENGTH fields count)
    if(NOT count EQUAL 5)
        message(FATAL_ERROR "case ${index} has ${count} fields instead of 5: ${case}")
    endif()
    list(GET fields 0 name)
    list(GET fields 1 source)
    list(GET fields 2 include)
    list(GET fields 3 expected)
    list(GET fields 4 arrows)
    if(arrows STREQUAL "")
        set(arrows ${fixture_arrows})
    else()
        string(REPLACE "," ";" arrows "${arrows}")
    endif()

    set(root ${WORK}/${index}/tree)
    file(REMOVE_RECURSE ${WORK}/${index})
    foreach(file IN LISTS fixture_files)
        file(WRITE ${root}/${file} "#pragma once\n")
    endforeach()
    file(WRITE ${root}/${source} "int pair[2] = {1, 2}; // [\n\n${include}\n")
    file(WRITE ${WORK}/${index}/table.cmake
         "set(TIRALUK_INCLUDE_PARTS \"${fixture_parts}\")\nset(TIRALUK_INCLUDE_ARROWS \"${arrows}\")\n")

    execute_process(
        COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DTABLE=${WORK}/${index}/table.cmake -P ${CHECK}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(expected STREQUAL "")
        if(NOT result EQUAL 0)
            list(APPEND failed "${name}: should pass, but the reader said:\n${out}")
        endif()
    elseif(result EQUAL 0)
        list(APPEND failed "${name}: should fail with \"${expected}\", but passed")
    else()
        string(FIND "${out}" "${expected}" at)
        if(at EQUAL -1)
            list(APPEND failed "${name}: should say \"${expected}\", but said:\n${out}")
        endif()
    endif()
endforeach()

if(failed)
    foreach(text IN LISTS failed)
        message(NOTICE "${text}")
    endforeach()
    message(FATAL_ERROR "The include reader gave a wrong verdict")
endif()
