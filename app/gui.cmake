# Included from app/CMakeLists.txt when the window program is built.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

# Application state and the settings file: no windows here, so the tests and
# the windows share it. Every app/*.cpp except glossa_main.cpp.
file(GLOB GLOSSA_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
list(FILTER GLOSSA_APP_SOURCES EXCLUDE REGEX "/glossa_main\\.cpp$")
if(GLOSSA_APP_SOURCES)
  add_library(glossa_app_state STATIC ${GLOSSA_APP_SOURCES})
  target_include_directories(glossa_app_state PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(glossa_app_state PUBLIC glossa_engine Qt6::Core PRIVATE glossa_warnings)
else()
  add_library(glossa_app_state INTERFACE)
  target_include_directories(glossa_app_state INTERFACE ${CMAKE_SOURCE_DIR})
  target_link_libraries(glossa_app_state INTERFACE glossa_engine Qt6::Core)
endif()

if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/glossa_main.cpp)
  set(CMAKE_AUTORCC ON)
  file(GLOB GLOSSA_APP_RESOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_executable(glossa WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/glossa_main.cpp ${GLOSSA_APP_RESOURCES})
  target_link_libraries(glossa PRIVATE glossa_forms glossa_app_state glossa_warnings)
endif()
