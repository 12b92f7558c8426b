# tiraluk_add_test(<name> SOURCES <files...> LIBS <targets...> [ENV <VAR=value...>])
# Builds one test program and registers it with CTest. Every test runs on
# Qt's offscreen platform with SDL's dummy audio, so no display or sound
# device is needed.
function(tiraluk_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;${T_ENV}"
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
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;QT_SCALE_FACTOR=${scale}"
            TIMEOUT 300)
    endforeach()
endfunction()
