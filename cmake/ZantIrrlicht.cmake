# Irrlicht 1.8.5 from Debian's libirrlicht-dev: it ships neither a pkg-config file nor a
# CMake package. The shared library only: the static one the package also ships would tie
# its internal copies of zlib, libpng and libjpeg into every binary.
find_path(ZANT_IRRLICHT_INCLUDE_DIR irrlicht.h PATH_SUFFIXES irrlicht)
find_library(ZANT_IRRLICHT_LIBRARY NAMES libIrrlicht.so Irrlicht)
if(NOT ZANT_IRRLICHT_INCLUDE_DIR OR NOT ZANT_IRRLICHT_LIBRARY)
  message(FATAL_ERROR "Irrlicht not found: install the Debian package libirrlicht-dev")
endif()
add_library(Irrlicht::Irrlicht SHARED IMPORTED GLOBAL)
set_target_properties(Irrlicht::Irrlicht PROPERTIES
  IMPORTED_LOCATION ${ZANT_IRRLICHT_LIBRARY}
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${ZANT_IRRLICHT_INCLUDE_DIR}
  INTERFACE_INCLUDE_DIRECTORIES ${ZANT_IRRLICHT_INCLUDE_DIR})
