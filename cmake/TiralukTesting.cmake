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
