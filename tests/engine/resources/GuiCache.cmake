# The GUI kinds cache, and its reader over damaged scripts.
target_sources(zant_resources_tests PRIVATE
  CGuiCacheTest.cpp
  GuiCacheBadInputTest.cpp)
target_compile_definitions(zant_resources_tests PRIVATE
  ZANT_ENGINE_FIXTURE_SOURCE="${PROJECT_SOURCE_DIR}/tests/fixtures/engine")
