# Sources of the values system and of the game value it owns.
target_sources(zant_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../CGameValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CValuesSystem.cpp)
