# The cursor cache; its reader also runs on damaged scripts.
target_sources(zant_resources_tests PRIVATE
  CursorCacheTest.cpp
  CursorCacheBadInputTest.cpp)
