# Run at install time, after the release's files are in place: SHA256SUMS
# beside them, one "checksum  name" line each, as sha256sum -c reads it, so
# that the unpacked folder can be checked where it lies. The file names come
# in OMBREL_RELEASE_FILES.
set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(sums "")
foreach(name IN LISTS OMBREL_RELEASE_FILES)
    file(SHA256 "${folder}/${name}" checksum)
    string(APPEND sums "${checksum}  ${name}\n")
endforeach()
file(WRITE "${folder}/SHA256SUMS" "${sums}")
message(STATUS "Checksums: ${folder}/SHA256SUMS")
