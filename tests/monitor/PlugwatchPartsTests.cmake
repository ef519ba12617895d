# Tests of the popup, date guard, icon, autostart and launch commands.
find_package(GTest REQUIRED)
stickguard_add_test(NoticePopupTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/NoticePopupTest.cpp LIBS plugwatch_parts)
stickguard_add_test(DateGuardTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/DateGuardTest.cpp LIBS plugwatch_parts)
stickguard_add_test(AutostartTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/AutostartTest.cpp LIBS plugwatch_parts)
stickguard_add_test(LaunchTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/LaunchTest.cpp LIBS plugwatch_parts)
target_compile_definitions(LaunchTest PRIVATE EXPECTED_WEBSITE="${STICKGUARD_WEBSITE}")
stickguard_add_test(TrayIconTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/TrayIconTest.cpp LIBS plugwatch_parts)

# The same pieces on a real X display with a notification area; the script
# starts Xvfb and trayer itself and skips when they are missing.
add_executable(TrayIconXvfbTest ${CMAKE_CURRENT_LIST_DIR}/TrayIconXvfbTest.cpp)
target_link_libraries(TrayIconXvfbTest PRIVATE project_options test_support GTest::gtest plugwatch_parts)
add_test(NAME TrayIconXvfbTest
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/TrayIconXvfbTest.sh $<TARGET_FILE:TrayIconXvfbTest>)
set_tests_properties(TrayIconXvfbTest PROPERTIES
  SKIP_RETURN_CODE 77
  TIMEOUT 120
  ENVIRONMENT "LC_ALL=C.UTF-8;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-runtime")
stickguard_add_test(AutostartStartUpTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/AutostartStartUpTest.cpp LIBS plugwatch_core)
