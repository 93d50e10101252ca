# The programs look for their files under the prefix they were built for: a
# package for another prefix would install them where they are not found.
if(NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "The Debian package installs under /usr: build it in a tree configured with "
                      "-DCMAKE_INSTALL_PREFIX=/usr (scripts/build does).")
endif()
