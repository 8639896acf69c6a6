# Test sources of this cache (filled by its own change).
