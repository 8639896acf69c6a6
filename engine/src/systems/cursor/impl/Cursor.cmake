# The cursor system.
target_sources(zant_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CCursorSystem.cpp)
