# The Debian package: `cpack -G DEB` in the build folder makes
# quorvex_<version>_<arch>.deb from what `cmake --install` puts in place,
# with the files below that only an installed copy needs.

set(QV_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(QV_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

# Compressed with the highest level and no time stamp, as Debian expects of
# manual pages and changelogs.
function(qv_gzip_file source output)
    get_filename_component(name ${output} NAME_WLE)
    set(copy ${QV_PACKAGING_OUT}/${name})
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${QV_PACKAGING_OUT}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
        COMMAND gzip -9nf ${copy}
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
endfunction()

qv_gzip_file(${QV_PACKAGING_DIR}/quorvex.1 ${QV_PACKAGING_OUT}/quorvex.1.gz)
qv_gzip_file(${QV_PACKAGING_DIR}/changelog ${QV_PACKAGING_OUT}/changelog.gz)
add_custom_target(qv_package_docs ALL
    DEPENDS ${QV_PACKAGING_OUT}/quorvex.1.gz ${QV_PACKAGING_OUT}/changelog.gz)

install(FILES ${QV_PACKAGING_OUT}/quorvex.1.gz DESTINATION share/man/man1)
install(FILES ${QV_PACKAGING_DIR}/quorvex.metainfo.xml DESTINATION share/metainfo)
install(FILES ${QV_PACKAGING_DIR}/copyright ${QV_PACKAGING_OUT}/changelog.gz
        DESTINATION share/doc/quorvex)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvex)
set(CPACK_PACKAGE_VENDOR "Quorvex/2 developers")
set(CPACK_PACKAGE_CONTACT "Quorvex/2 developers <quorvex@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tcl shell in a desktop window")
set(CPACK_PACKAGE_DESCRIPTION
"Quorvex/2 shows a read-only output pane over a one-line entry field. Each
line typed into the field is echoed and sent to a Tcl interpreter, and
everything the interpreter prints flows back into the pane as it arrives.

The entry field keeps a history of the lines sent, walked with Up and Down
and kept across runs; lines pasted into it are sent one by one.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_NAME quorvex)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The console launcher runs the `tclsh` on PATH, which the tcl package
# provides (tcl8.6 alone installs only tclsh8.6).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tcl (>= 8.6) | tclsh")
# The fonts the window's font names map to, and Tcl's Thread package, through
# which a running command is interrupted.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, fonts-liberation, tcl-thread")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
