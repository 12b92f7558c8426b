# The info window TForm2. Included from app/CMakeLists.txt; a library of its
# own so that its tests need neither the board nor the program's entry.
add_library(tiraluk_infowindow STATIC
    ${CMAKE_CURRENT_LIST_DIR}/InfoWindow.h ${CMAKE_CURRENT_LIST_DIR}/InfoWindow.cpp
)
target_include_directories(tiraluk_infowindow PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tiraluk_infowindow
    PUBLIC Qt6::Widgets
    PRIVATE tiraluk_platform tiraluk_pictures
)
set_target_properties(tiraluk_infowindow PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
