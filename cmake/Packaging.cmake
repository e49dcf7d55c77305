# The release archive: Ombrel-<version>-win32.zip, which unpacks into a
# folder Ombrel-<version>/ with the module, ufhost, the install text, the
# report designer's guide and SHA256SUMS, the checksums of the files beside it; CPack's own SHA-256
# checksum file of the archive lies beside the archive. Its bytes are reproducible:
# every file in it gets the same time stamp (see NormalizeTimestamps.cmake).
#
# The install text takes the project's version and Windows line endings, so
# that every editor on Windows shows its lines.
configure_file(${PROJECT_SOURCE_DIR}/packaging/INSTALL.txt.in ${CMAKE_BINARY_DIR}/INSTALL.txt @ONLY NEWLINE_STYLE CRLF)
# The report designer's guide: docs/GUIDE.md is plain text that also reads
# as Markdown, shipped as it is with Windows line endings.
configure_file(${PROJECT_SOURCE_DIR}/docs/GUIDE.md ${CMAKE_BINARY_DIR}/GUIDE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/INSTALL.txt ${CMAKE_BINARY_DIR}/GUIDE.txt DESTINATION .)
# Last: the checksums of what the rules above (and the module's and ufhost's
# own, declared before this file is included) have installed.
install(CODE "set(OMBREL_RELEASE_FILES Ombrel.dll ufhost.exe INSTALL.txt GUIDE.txt)")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ReleaseChecksums.cmake)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Ombrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME "Ombrel-${PROJECT_VERSION}-win32")
# The folder inside: the files' prefix in the package, not the archive's name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX "/Ombrel-${PROJECT_VERSION}")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/NormalizeTimestamps.cmake)
include(CPack)
