# Makes the help of one front end from the one help document.
#
#   cmake -DFRONT=desktop|browser -DIN=<Tiraluk.hlp> -DOUT=<file> -P SelectHelp.cmake
#
# Text that holds for one front end only stands between two comments,
#
#   <!-- desktop -->text for the program's own help window<!-- /desktop -->
#   <!-- browser -->text for the page's help panel<!-- /browser -->
#
# inside a sentence or around whole blocks. The blocks of the other front end
# go with their markers; the markers of this one go and their text stays.
# A marker alone on its line takes its line break with it, so no blank lines
# are left behind. Blocks do not nest; a marker without its partner, or any
# other marker of this form, stops the build rather than losing text.
#
# The browser's help is shown in the game page's frame and stands under a
# policy as strict as the page's: no script at all, and no inline style. Its
# <style> block goes to help.css beside it, linked in its place, one file for
# every language (their styles are the same); the policy follows the
# character set (or <head>). A
# script or a style attribute, which the policy would block, stops the build.

cmake_minimum_required(VERSION 3.25)

set(fronts desktop browser)
if(NOT FRONT IN_LIST fronts)
    message(FATAL_ERROR "SelectHelp: FRONT must be desktop or browser, not '${FRONT}'")
endif()
if(NOT IN OR NOT OUT)
    message(FATAL_ERROR "SelectHelp: IN and OUT are needed")
endif()
if(FRONT STREQUAL "desktop")
    set(other browser)
else()
    set(other desktop)
endif()

file(READ "${IN}" text)

# Every marker must be one of the four, and they must alternate open, close
# per front end without nesting.
string(REGEX MATCHALL "<!-- */?[a-z]+ *-->" markers "${text}")
set(open "")
foreach(marker IN LISTS markers)
    string(REGEX REPLACE "^<!-- *(/?)([a-z]+) *-->$" "\\1;\\2" parts "${marker}")
    list(GET parts 0 slash)
    list(GET parts 1 name)
    if(NOT name IN_LIST fronts)
        continue()  # an ordinary comment
    endif()
    if(NOT marker MATCHES "^<!-- /?[a-z]+ -->$")
        message(FATAL_ERROR "SelectHelp: write the marker '${marker}' as '<!-- ${slash}${name} -->'")
    endif()
    if(slash STREQUAL "")
        if(NOT open STREQUAL "")
            message(FATAL_ERROR "SelectHelp: '<!-- ${name} -->' inside the open '${open}' block")
        endif()
        set(open ${name})
    else()
        if(NOT open STREQUAL name)
            message(FATAL_ERROR "SelectHelp: '<!-- /${name} -->' closes no open '${name}' block")
        endif()
        set(open "")
    endif()
endforeach()
if(NOT open STREQUAL "")
    message(FATAL_ERROR "SelectHelp: the '${open}' block is never closed")
endif()

# Cuts [start, end) out of text; when the cut stands alone on its lines,
# its last line break goes too.
function(cut start end)
    string(LENGTH "${text}" length)
    set(before "")
    if(start GREATER 0)
        math(EXPR prev "${start} - 1")
        string(SUBSTRING "${text}" ${prev} 1 before)
    endif()
    set(after "")
    if(end LESS length)
        string(SUBSTRING "${text}" ${end} 1 after)
    endif()
    if(after STREQUAL "\n" AND (start EQUAL 0 OR before STREQUAL "\n"))
        math(EXPR end "${end} + 1")
    endif()
    string(SUBSTRING "${text}" 0 ${start} head)
    string(SUBSTRING "${text}" ${end} -1 tail)
    set(text "${head}${tail}" PARENT_SCOPE)
endfunction()

# The other front end's blocks, markers and all.
set(begin "<!-- ${other} -->")
set(close "<!-- /${other} -->")
string(LENGTH "${close}" closeLength)
while(TRUE)
    string(FIND "${text}" "${begin}" start)
    if(start LESS 0)
        break()
    endif()
    string(SUBSTRING "${text}" ${start} -1 rest)
    string(FIND "${rest}" "${close}" offset)
    math(EXPR end "${start} + ${offset} + ${closeLength}")
    cut(${start} ${end})
endwhile()

# This front end's markers only.
foreach(marker "<!-- ${FRONT} -->" "<!-- /${FRONT} -->")
    string(LENGTH "${marker}" markerLength)
    while(TRUE)
        string(FIND "${text}" "${marker}" start)
        if(start LESS 0)
            break()
        endif()
        math(EXPR end "${start} + ${markerLength}")
        cut(${start} ${end})
    endwhile()
endforeach()

if(FRONT STREQUAL "browser")
    string(REGEX MATCH "<script|<[^>]* style=" inline "${text}")
    if(inline)
        message(FATAL_ERROR "SelectHelp: '${inline}' would be blocked by the browser help's policy")
    endif()
    get_filename_component(outDir "${OUT}" DIRECTORY)
    get_filename_component(outName "${OUT}" NAME)
    set(styleFile "help.css")
    string(FIND "${text}" "<style>" styleStart)
    string(FIND "${text}" "</style>" styleEnd)
    if(styleStart GREATER_EQUAL 0)
        if(styleEnd LESS styleStart)
            message(FATAL_ERROR "SelectHelp: the <style> block is never closed")
        endif()
        math(EXPR bodyStart "${styleStart} + 7")
        math(EXPR bodyLength "${styleEnd} - ${bodyStart}")
        string(SUBSTRING "${text}" ${bodyStart} ${bodyLength} style)
        string(REGEX REPLACE "^\n" "" style "${style}")
        math(EXPR afterEnd "${styleEnd} + 8")
        string(SUBSTRING "${text}" 0 ${styleStart} head)
        string(SUBSTRING "${text}" ${afterEnd} -1 tail)
        set(text "${head}<link rel=\"stylesheet\" href=\"${styleFile}\">${tail}")
        string(FIND "${text}" "<style>" another)
        if(another GREATER_EQUAL 0)
            message(FATAL_ERROR "SelectHelp: more than one <style> block")
        endif()
        if(outDir STREQUAL "")
            set(stylePath "${styleFile}")
        else()
            set(stylePath "${outDir}/${styleFile}")
        endif()
        # Languages made side by side each write through a name of their own.
        file(WRITE "${stylePath}.${outName}.tmp" "${style}")
        file(RENAME "${stylePath}.${outName}.tmp" "${stylePath}")
    endif()
    set(policy "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'\">")
    string(FIND "${text}" "<meta charset=\"utf-8\">\n" charset)
    if(charset GREATER_EQUAL 0)
        string(REPLACE "<meta charset=\"utf-8\">\n" "<meta charset=\"utf-8\">\n${policy}\n" text "${text}")
    else()
        string(REPLACE "<head>\n" "<head>\n${policy}\n" text "${text}")
    endif()
endif()

file(WRITE "${OUT}.tmp" "${text}")
file(RENAME "${OUT}.tmp" "${OUT}")
