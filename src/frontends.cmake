# The front ends (desktop window, terminal), the ZARV32 program and its
# end-to-end tests. Included by the root CMakeLists.txt.

find_package(ZLIB REQUIRED)
find_package(OpenGL REQUIRED)
find_package(GLUT REQUIRED)
find_package(X11 REQUIRED)
find_package(OpenAL REQUIRED)

# The pure parts: font, pictures, key decoding, boxes. No window, no tty.
add_library(zfront_core STATIC
  src/console/font.cpp
  src/console/font_cp437.cpp
  src/console/window_render.cpp
  src/console/window_box.cpp
  src/console/window_keys.cpp
  src/console/terminal_keys.cpp
  src/console/terminal_render.cpp)
zarv_target(zfront_core)
target_include_directories(zfront_core PRIVATE ${GLUT_INCLUDE_DIRS})
target_link_libraries(zfront_core PUBLIC zconsole ZLIB::ZLIB)

# The platform parts: freeglut window, OpenAL tone, terminal, child processes.
add_library(zfront STATIC
  src/console/window.cpp
  src/console/window_probe.cpp
  src/console/sound_openal.cpp
  src/console/terminal.cpp
  src/console/terminal_spawn.cpp)
zarv_target(zfront)
target_include_directories(zfront PRIVATE ${OPENAL_INCLUDE_DIR})
target_link_libraries(zfront PUBLIC zfront_core zconsole
  GLUT::GLUT OpenGL::GL X11::X11 ${OPENAL_LIBRARY} Threads::Threads)

add_executable(ZARV32 src/game/main.cpp)
zarv_target(ZARV32)
target_link_libraries(ZARV32 PRIVATE zfront zgame)

if(ZARV_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)

  file(GLOB ZARV_FRONTEND_TEST_SOURCES CONFIGURE_DEPENDS tests/frontends/*.cpp)
  if(ZARV_FRONTEND_TEST_SOURCES)
    add_executable(zarv_frontend_tests ${ZARV_FRONTEND_TEST_SOURCES})
    zarv_target(zarv_frontend_tests)
    target_link_libraries(zarv_frontend_tests PRIVATE zfront_core GTest::gtest GTest::gtest_main)
    gtest_discover_tests(zarv_frontend_tests DISCOVERY_TIMEOUT 60)
  endif()

  # The window's own picture of a scripted start, and a close request, for
  # the window's end-to-end test.
  add_executable(zarv_window_tool tests/e2e/window_tool.cpp tests/e2e/window_tool_close.cpp)
  zarv_target(zarv_window_tool)
  target_link_libraries(zarv_window_tool PRIVATE zfront_core zgame X11::X11)

  add_test(NAME e2e_terminal
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/terminal.sh $<TARGET_FILE:ZARV32>)
  add_test(NAME e2e_window
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/window.sh
      $<TARGET_FILE:ZARV32> $<TARGET_FILE:zarv_window_tool>)
  set_tests_properties(e2e_terminal e2e_window PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
endif()
