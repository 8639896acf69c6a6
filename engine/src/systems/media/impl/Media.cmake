# Sources of the media system (filled by its own change).
