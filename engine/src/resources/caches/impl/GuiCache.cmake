# The GUI kinds cache.
target_sources(zant_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CGuiCache.cpp)
