# The engine's variant of this program: LoadTexture on the null device.
target_sources(zant_bench_texture_load PRIVATE ${CMAKE_CURRENT_LIST_DIR}/EngineTextureLoadBench.cpp)
target_link_libraries(zant_bench_texture_load PRIVATE zant_engine)
target_include_directories(zant_bench_texture_load PRIVATE ${PROJECT_SOURCE_DIR}/engine/src)
