# The GUI kinds cache, and its reader over damaged scripts.
target_sources(zant_resources_tests PRIVATE
  CGuiCacheTest.cpp
  GuiCacheBadInputTest.cpp)
zant_tree_paths(zant_resources_tests ZANT_ENGINE_FIXTURE_SOURCE ${PROJECT_SOURCE_DIR}/tests/fixtures/engine)
