# The solver's pieces behind engine/Solver.h, for every build that compiles
# the solver (the engine library, the page's solver module).
set(TIRALUK_SOLVER_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Packing.h
    ${CMAKE_CURRENT_LIST_DIR}/Moves.h ${CMAKE_CURRENT_LIST_DIR}/Moves.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Tables.h
    ${CMAKE_CURRENT_LIST_DIR}/Process.h ${CMAKE_CURRENT_LIST_DIR}/Process.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Solve.h ${CMAKE_CURRENT_LIST_DIR}/Walk.cpp ${CMAKE_CURRENT_LIST_DIR}/Piece.cpp)
