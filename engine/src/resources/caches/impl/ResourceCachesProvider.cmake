# The provider that owns the ten caches.
target_sources(zant_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CResourceCachesProvider.cpp)
