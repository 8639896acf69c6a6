# The sound and music caches, over a recording audio; their parsers also run on
# corrupted scripts (this suite runs under the sanitizers too).
target_sources(zant_resources_tests PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/support/RecordingAudio.cpp
  CSoundCacheTest.cpp
  CMusicCacheTest.cpp
  AudioCachesBadInputTest.cpp)
