# Sources of the locale cache.
target_sources(zant_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CLocaleCache.cpp)
