# The sprite cache's cases.
target_sources(zant_resources_tests PRIVATE CSpriteCacheTest.cpp)
# The pixel test on the real GL back end, in a suite of its own.
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/gl ${CMAKE_CURRENT_BINARY_DIR}/sprite_gl)
