# Sources of the observers system (filled by its own change).
