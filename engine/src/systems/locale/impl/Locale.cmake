# Sources of the locale, text and empty particle systems (filled by their own change).
