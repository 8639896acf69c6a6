# The media system.
target_sources(zant_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CMediaSystem.cpp)
