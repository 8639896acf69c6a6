# Test suite of this system (filled by its own change).
