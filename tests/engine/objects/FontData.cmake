# Test sources of the font glyph table (filled by its own change).
