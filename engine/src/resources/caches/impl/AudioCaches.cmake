# The sound and music caches.
target_sources(zant_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CSoundCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CMusicCache.cpp)
