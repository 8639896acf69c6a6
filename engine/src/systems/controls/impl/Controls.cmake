# Sources of the controls registry (filled by its own change).
