# The frame loop's suite: headless, on a stepping clock and recording doubles.
zant_test_suite(zant_loop_tests LABEL unit SANITIZED)
target_sources(zant_loop_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LoopFakes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoopFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoopPacingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoopRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoopRunFrameTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoopCursorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SleepSlackMeterTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimingCounterTest.cpp)
target_link_libraries(zant_loop_tests PRIVATE zant_platform)
