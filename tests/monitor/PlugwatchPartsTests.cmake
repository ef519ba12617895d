# Tests of the popup, date guard, icon, autostart and launch commands.
find_package(GTest REQUIRED)
stickguard_add_test(NoticePopupTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/NoticePopupTest.cpp LIBS plugwatch_parts)
stickguard_add_test(DateGuardTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/DateGuardTest.cpp LIBS plugwatch_parts)
stickguard_add_test(AutostartTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/AutostartTest.cpp LIBS plugwatch_parts)
stickguard_add_test(LaunchTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/LaunchTest.cpp LIBS plugwatch_parts)
target_compile_definitions(LaunchTest PRIVATE EXPECTED_WEBSITE="${STICKGUARD_WEBSITE}")
stickguard_add_test(TrayIconTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/TrayIconTest.cpp LIBS plugwatch_parts)
