# Run by cpack once the package's files are staged: writes the package's
# changelog for the version being packaged, so that a version given to cpack
# (cpack -D CPACK_PACKAGE_VERSION=...) is the one it names. The package is
# native (built from this tree, no Debian revision): its changelog is
# changelog.gz, compressed as Debian's tools do it (gzip -9n).
if(CPACK_DEBIAN_PACKAGE_VERSION)
  set(version ${CPACK_DEBIAN_PACKAGE_VERSION})
else()
  set(version ${CPACK_PACKAGE_VERSION})
endif()
# The date honours SOURCE_DATE_EPOCH, for a reproducible package.
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(folder ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${CPACK_PACKAGE_NAME})
file(MAKE_DIRECTORY ${folder})
file(WRITE ${folder}/changelog
     "${CPACK_PACKAGE_NAME} (${version}) unstable; urgency=medium\n\n  * Release ${version}.\n\n -- ${CPACK_PACKAGE_CONTACT}  ${date}\n")
execute_process(COMMAND gzip -9nf ${folder}/changelog COMMAND_ERROR_IS_FATAL ANY)
