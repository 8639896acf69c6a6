# Sources of the frame loop.
target_sources(zant_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CLoopSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameTime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoopDebugOverlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SleepSlackMeter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimingCounter.cpp)
