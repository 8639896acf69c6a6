# Sources of the values system (filled by its own change).
