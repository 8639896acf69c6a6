# The Magic particle system, its instances, CMagicEmitter and the particles system: a unit
# suite on the recording graphics device (a fake particle library for the call lists, our
# library for whole emitters), and pixels read back from the GL back end.
zant_test_suite(zant_magic_tests LABEL unit SANITIZED LIBS zant_test_graphics_support zant_particles)
target_sources(zant_magic_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FakeParticleLibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MagicFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MagicTestFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CMagicSystemTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CMagicEmitterImplTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CMagicEmitterTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MagicLibraryTest.cpp)

# Skips without a display unless ZANT_REQUIRE_DISPLAY=1 (scripts/run-tests.sh sets it).
zant_test_suite(zant_magic_gl_tests LABEL gl LIBS zant_test_graphics_support zant_particles)
target_sources(zant_magic_gl_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MagicTestFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gl/MagicGlPixelTest.cpp)
