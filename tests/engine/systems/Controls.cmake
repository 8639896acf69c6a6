# The controls registry.
zant_test_suite(zant_controls_tests LABEL unit SANITIZED)
target_sources(zant_controls_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/controls/CControlsSystemTest.cpp)
