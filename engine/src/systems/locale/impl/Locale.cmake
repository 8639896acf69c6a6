# Sources of the locale, text and empty particle systems.
target_sources(zant_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CLocale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CLocaleSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CTextSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CEmptyPyroSystem.cpp)
