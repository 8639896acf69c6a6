# The engine start-up and shutdown.
target_sources(zant_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineFactory.cpp)
