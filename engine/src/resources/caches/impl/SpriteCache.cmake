# The sprite cache.
target_sources(zant_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CSpriteCache.cpp)
