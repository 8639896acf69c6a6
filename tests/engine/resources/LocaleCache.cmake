# Test sources of the locale cache.
target_sources(zant_resources_tests PRIVATE CLocaleCacheTest.cpp)
