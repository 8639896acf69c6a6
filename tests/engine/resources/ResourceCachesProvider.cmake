# The provider of the ten caches.
target_sources(zant_resources_tests PRIVATE CResourceCachesProviderTest.cpp)
