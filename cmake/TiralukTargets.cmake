# How our libraries and tests are made, so that include paths and Qt's code
# generators are set in one place.
#
# Qt's standard project set-up turns AUTOMOC and AUTOUIC on for every target.
# Both helpers decide per target instead: moc runs only where a QObject class
# is declared, and never over the plain C++ libraries, which must build
# without Qt. No target of ours has .ui files or uses AUTORCC (resources are
# listed in qt_add_resources).

# The source root, also when the browser build (a project of its own in
# web/) uses these helpers over the same libraries.
get_filename_component(TIRALUK_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# tiraluk_add_library(<name> [MOC] [SOURCES <files...>]
#                     [PUBLIC <targets...>] [PRIVATE <targets...>])
# A static library whose users include its headers from the source root
# ("engine/Game.h"). MOC: the library declares Q_OBJECT classes.
function(tiraluk_add_library name)
    cmake_parse_arguments(L "MOC" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    if(L_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "tiraluk_add_library(${name}): unknown arguments ${L_UNPARSED_ARGUMENTS}")
    endif()
    add_library(${name} STATIC ${L_SOURCES})
    target_include_directories(${name} PUBLIC ${TIRALUK_SOURCE_ROOT})
    target_link_libraries(${name} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
    if(L_MOC)
        set(moc ON)
    else()
        set(moc OFF)
    endif()
    set_target_properties(${name} PROPERTIES AUTOMOC ${moc} AUTOUIC OFF AUTORCC OFF)
endfunction()

# Every test reads German, whatever the shell that runs it says: the
# messages' locale is C.UTF-8 (German, as the game's source) and LANGUAGE is
# empty. A test of another language sets its own.
set(TIRALUK_TEST_LANGUAGE "LC_ALL=C.UTF-8;LANGUAGE=")
# Settings the program keeps (QSettings under XDG_CONFIG_HOME) go to the
# build tree, never into the home of whoever runs the tests.
string(APPEND TIRALUK_TEST_LANGUAGE ";XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/test-config")

# tiraluk_add_test(<name> SOURCES <files...> LIBS <targets...> [ENV <VAR=value...>])
# Builds one test program and registers it with CTest. Test programs declare
# their QObject test class in the .cpp, so moc always runs. Every test runs on
# Qt's offscreen platform with SDL's dummy audio, so no display or sound
# device is needed.
function(tiraluk_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
    if(T_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "tiraluk_add_test(${name}): unknown arguments ${T_UNPARSED_ARGUMENTS}")
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC OFF AUTORCC OFF)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;${TIRALUK_TEST_LANGUAGE};${T_ENV}"
        TIMEOUT 300)
endfunction()

# tiraluk_add_scaled_runs(<name> <scale...>)
# Runs the test program <name> once more for each scale, as <name>_x<scale>
# under QT_SCALE_FACTOR=<scale>: the same checks on a screen of that device
# pixel ratio, where everything still counts in logical pixels.
function(tiraluk_add_scaled_runs name)
    foreach(scale ${ARGN})
        add_test(NAME ${name}_x${scale} COMMAND ${name})
        set_tests_properties(${name}_x${scale} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;${TIRALUK_TEST_LANGUAGE};QT_SCALE_FACTOR=${scale}"
            TIMEOUT 300)
    endforeach()
endfunction()
