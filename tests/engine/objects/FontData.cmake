# The font glyph table.
target_sources(zant_objects_tests PRIVATE FontDataTest.cpp)
