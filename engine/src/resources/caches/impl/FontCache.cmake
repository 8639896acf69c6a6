# The font cache.
target_sources(zant_engine PRIVATE CFontCache.cpp)
