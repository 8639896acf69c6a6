# The texture and render-state caches.
target_sources(zant_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CTextureCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRenderStateCache.cpp)
