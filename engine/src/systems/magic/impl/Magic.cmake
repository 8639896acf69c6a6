# Sources of the Magic particle system, its emitter instances and the particles system,
# over our particle library.
target_sources(zant_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CMagicSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MagicAtlases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CMagicEmitterImpl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CParticlesSystem.cpp)
target_link_libraries(zant_engine PRIVATE zant_particles)
