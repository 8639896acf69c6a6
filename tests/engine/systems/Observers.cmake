# The observers system and the self-subscribing observer.
zant_test_suite(zant_observers_tests LABEL unit SANITIZED)
target_sources(zant_observers_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/observers/CObserversSystemTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/observers/AObserverTest.cpp)
