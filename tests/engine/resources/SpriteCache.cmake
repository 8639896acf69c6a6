# The sprite cache's cases.
target_sources(zant_resources_tests PRIVATE CSpriteCacheTest.cpp)
