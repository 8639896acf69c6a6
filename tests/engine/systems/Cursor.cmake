# The cursor system: headless, on the real input over fake devices, a recording OS cursor
# and recording emitters.
zant_test_suite(zant_cursor_tests LABEL unit SANITIZED LIBS zant_platform)
target_sources(zant_cursor_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cursor/CursorFakes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cursor/CursorFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cursor/CCursorSystemTest.cpp)
