# The notice popup, the date guard, the notification-area icon, the autostart
# entry and the launch commands of plugwatch, as one library that the program
# and its tests link.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets)

set(_plugwatch_parts_sources
  Form2.cpp
  NoticePopup.cpp
  DateGuard.cpp
  Autostart.cpp
  Launch.cpp
  TrayIcon.cpp
)
list(TRANSFORM _plugwatch_parts_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
add_library(plugwatch_parts STATIC ${_plugwatch_parts_sources})
set_target_properties(plugwatch_parts PROPERTIES AUTOMOC ON)
target_include_directories(plugwatch_parts PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(plugwatch_parts PUBLIC project_options host xpcontrols Qt6::Widgets)
target_compile_definitions(plugwatch_parts PRIVATE STICKGUARD_WEBSITE_URL="${STICKGUARD_WEBSITE}")

# The main window and the headless mode wire these pieces in.
if(TARGET plugwatch_core)
  target_link_libraries(plugwatch_core PUBLIC plugwatch_parts)
endif()
