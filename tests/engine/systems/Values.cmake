# The values system and the game value it keeps.
zant_test_suite(zant_values_tests LABEL unit SANITIZED)
target_sources(zant_values_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/values/CGameValueTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/values/CValuesSystemTest.cpp)
