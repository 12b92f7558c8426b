# The catalogue's build steps, as one script:
#
#   cmake -DMODE=page -DJS=<web/js> -DOUT=<page.js> -P Catalogue.cmake
#       The web page's texts as lupdate can read them: its modules in one
#       file. Qt 6.4's lupdate reads JavaScript up to ES7, as a script: the
#       copy has the import lines and the word export taken out, dynamic
#       imports and optional calls written the older way,
#       and the words async and await taken out; no text changes by that.
#   cmake -DMODE=update -DLUPDATE=<lupdate> -DROOT=<source root> -DPAGE=<page.js>
#         -DTS=<tiraluk_<code>.ts> -P Catalogue.cmake
#       lupdate collects every marked text of the sources into the
#       catalogue: new ones come in unfinished, gone ones leave, kept ones
#       keep their translation. tests/i18n runs the same on a copy and
#       compares.

cmake_minimum_required(VERSION 3.25)

# The sources whose texts a player reads; tests and tools are not among them.
set(SOURCE_DIRS engine board highscore keep platform desktop text)

if(MODE STREQUAL "page")
    file(GLOB modules "${JS}/*.mjs")
    list(SORT modules)
    set(page "")
    foreach(module IN LISTS modules)
        file(READ "${module}" text)
        string(APPEND page "${text}\n")
    endforeach()
    string(REGEX REPLACE "(^|\n)import [^\n]*" "\\1" page "${page}")
    string(REGEX REPLACE "(^|\n)export (default )?" "\\1" page "${page}")
    string(REGEX REPLACE "(^|[^A-Za-z0-9_$.])import\\(" "\\1load(" page "${page}")
    string(REPLACE "?.(" "(" page "${page}")
    string(REPLACE "?." "." page "${page}")
    string(REGEX REPLACE "(^|[^A-Za-z0-9_$.])(async|await)[ \t]+" "\\1" page "${page}")
    file(WRITE "${OUT}.tmp" "${page}")
    file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
    file(REMOVE "${OUT}.tmp")
    return()
endif()

if(NOT MODE STREQUAL "update")
    message(FATAL_ERROR "Catalogue: MODE must be page or update, not '${MODE}'")
endif()

get_filename_component(name "${TS}" NAME)
string(REGEX REPLACE "^tiraluk_(.+)\\.ts$" "\\1" language "${name}")
set(dirs)
foreach(dir IN LISTS SOURCE_DIRS)
    list(APPEND dirs "${ROOT}/${dir}")
endforeach()

# Without locations the catalogue changes only when a text does.
execute_process(
    COMMAND "${LUPDATE}" -silent -locations none -no-obsolete -no-ui-lines
            -source-language de -target-language ${language}
            -tr-function-alias QT_TRANSLATE_NOOP+=TL_TEXT
            -extensions cpp,h,js
            ${dirs} "${PAGE}" -ts "${TS}"
    RESULT_VARIABLE failed
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
if(failed OR err MATCHES "[Ee]rror|[Ww]arning")
    message(FATAL_ERROR "lupdate failed:\n${out}${err}")
endif()
