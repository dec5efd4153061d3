# Included from app/CMakeLists.txt when the window program is built.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

# The pictures the program carries (splash, toolbar, icon), drawn by
# tools/pictures/draw.sh. An object library, so that every program linking it
# (the window program, the window tests) registers them at start.
add_library(glossa_pictures OBJECT)
qt_add_resources(glossa_pictures glossa_pictures PREFIX /pictures BASE resources
                 FILES resources/splash.jpg resources/glossa.png resources/tb_exit.png
                       resources/tb_open.png resources/tb_save.png resources/tb_notate.png
                       resources/tb_help.png)
target_link_libraries(glossa_pictures PRIVATE Qt6::Core)

# face.gif lies beside the program, where the main window looks for it.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/resources/face.gif ${CMAKE_BINARY_DIR}/bin/face.gif
               COPYONLY)

# The start of the window program: start-up, its warning, the splash window.
# A library, so that the tests start the program as main() does.
add_library(glossa_window_program STATIC window_program.cpp)
target_link_libraries(glossa_window_program PUBLIC glossa_forms glossa_app_state
                                                   glossa_platform_qt PRIVATE glossa_warnings)

add_executable(glossa WIN32 glossa_main.cpp)
target_link_libraries(glossa PRIVATE glossa_window_program glossa_pictures glossa_translations
                                     glossa_warnings)
add_dependencies(glossa glossa_data)
