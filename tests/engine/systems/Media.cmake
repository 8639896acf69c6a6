# The media system: its unit suite on a recording audio and a fake system clock, and an
# integration suite on the real audio over the driven (headless) mixer, which needs no
# sound device.
zant_test_suite(zant_media_tests LABEL unit)
target_sources(zant_media_tests PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/support/RecordingAudio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media/MediaFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media/CMediaSystemTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media/CMediaSystemTimelineTest.cpp)

zant_test_suite(zant_media_integration_tests LABEL unit LIBS zant_platform)
target_sources(zant_media_integration_tests PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/engine/kernel/audio/AudioTestData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media/MediaIntegrationTest.cpp)
target_include_directories(zant_media_integration_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine/kernel/audio)
