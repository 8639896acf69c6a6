# Sources of the device objects are listed here (paths relative to this folder).
