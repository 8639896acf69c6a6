# The whole engine's start-up and shutdown, and the loop's overlay, on the headless back
# ends over the engine fixture. Sanitized too: a fatal script must leave a clean teardown.
zant_test_suite(zant_engine_startup_tests LABEL unit SANITIZED LIBS zant_platform)
target_sources(zant_engine_startup_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/engine/BackendSwitchTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/EngineFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/EngineStartupTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/EngineFailureTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/LoopOverlayTest.cpp)
zant_tree_paths(zant_engine_startup_tests ZANT_ENGINE_FIXTURE_DIR ${ZANT_ENGINE_FIXTURE_DIR})
add_dependencies(zant_engine_startup_tests zant_engine_fixture)
