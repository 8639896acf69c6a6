# Sources of the controls registry.
target_sources(zant_engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CControlsSystem.cpp)
