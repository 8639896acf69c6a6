# Sources of the device objects are listed here (paths relative to this folder).
target_sources(zant_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CDx9IncTexture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDx9Texture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDx9Target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDx9VertexBuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDx9IndexBuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDx9Resources.cpp)
