find_package(GTest REQUIRED)

# stickguard_add_test(name SOURCES ... [LIBS ...])
# One GoogleTest binary registered as one CTest. GUI tests run offscreen, and
# XDG_CONFIG_HOME points into the build tree so that no test can reach the
# user's autostart folder; the session bus named does not exist, so that no
# test reaches the user's desktop (notifications, the tray's host).
function(stickguard_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE project_options test_support GTest::gtest GTest::gmock ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=zh_CN.UTF-8;DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/stickguard-tests;STICKGUARD_NO_JOURNAL=1;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config;XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-runtime")
endfunction()
