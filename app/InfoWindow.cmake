# The info window TForm2. Included from app/CMakeLists.txt; a library of its
# own so that its tests need neither the board nor the program's entry.
tiraluk_add_library(tiraluk_infowindow
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/InfoWindow.h ${CMAKE_CURRENT_LIST_DIR}/InfoWindow.cpp
    PUBLIC Qt6::Widgets
    PRIVATE tiraluk_platform tiraluk_pictures
)
