# Sources of the observers system and of the self-subscribing observer base.
target_sources(zant_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../AObserver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObserverList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CObserversSystem.cpp)
