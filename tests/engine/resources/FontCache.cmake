# The font cache.
target_sources(zant_resources_tests PRIVATE CFontCacheTest.cpp)
