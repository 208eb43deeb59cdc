# The Debian package: the player, tavrel-cli, the desktop entry and icons
# (installed by cmake/App.cmake), the AppStream metadata, manual pages, bash
# completion, and the copyright and changelog Debian asks of every package.
#   cpack --config build/CPackConfig.cmake -B build/package

include(GNUInstallDirs)

set(_package_doc ${CMAKE_INSTALL_DATADIR}/doc/tavrel)
install(FILES res/desktop/org.tavrel.Tavrel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES res/completion/tavrel-cli DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES res/package/copyright DESTINATION ${_package_doc})

# Manual pages and the changelog go in compressed, without a time stamp, so
# the package is the same at every build.
set(_package_gz_dir ${CMAKE_BINARY_DIR}/package-files)
set(_package_gz_files)
foreach(_package_source IN ITEMS res/man/tavrel.1 res/man/tavrel-cli.1 res/package/changelog)
  get_filename_component(_package_name ${_package_source} NAME)
  set(_package_gz ${_package_gz_dir}/${_package_name}.gz)
  add_custom_command(OUTPUT ${_package_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_package_gz_dir}
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/${_package_source} > ${_package_gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/${_package_source}
    VERBATIM)
  list(APPEND _package_gz_files ${_package_gz})
endforeach()
add_custom_target(tavrel_package_files ALL DEPENDS ${_package_gz_files})
install(FILES ${_package_gz_dir}/tavrel.1.gz ${_package_gz_dir}/tavrel-cli.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_package_gz_dir}/changelog.gz DESTINATION ${_package_doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Seed 76ca1cc6 maintainers <maintainers@users.noreply.c-seed-76ca1cc6.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player for dashboard-camera recordings")
set(CPACK_PACKAGE_DESCRIPTION
  "Tavrel finds the recordings of a dashboard camera on a memory card, in a\n"
  "folder or as a single file, joins continuous recordings into groups and\n"
  "plays them with the second camera beside the first, showing the speed,\n"
  "heading, GPS state, G-sensor curves and the route on a map.\n"
  "tavrel-cli reads, exports and archives recordings without a window.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries linked at build time (and the web engine's helper process) are
# found by dpkg-shlibdeps; the video library and its plug-ins are opened at
# run time, so they are named here, as is the font the composed clip's
# overlay opens by its path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libvlc5, vlc-plugin-base, vlc-plugin-video-output, fonts-dejavu-core")
# The language list names Chinese, Japanese and Korean in their own scripts,
# which show as boxes without a font that has them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
include(CPack)

# The programs and pages as the package's user meets them: --help and
# --version without any display, and manual pages that render cleanly and
# cover every command.
add_test(NAME package_information_options
  COMMAND ${PROJECT_SOURCE_DIR}/tests/package/InformationOptionsTest.sh
          $<TARGET_FILE:tavrel> $<TARGET_FILE:tavrel-cli> ${PROJECT_VERSION})
add_test(NAME package_man_pages
  COMMAND ${PROJECT_SOURCE_DIR}/tests/package/ManPagesTest.sh $<TARGET_FILE:tavrel-cli> ${PROJECT_SOURCE_DIR}/res/man)
set_tests_properties(package_information_options package_man_pages PROPERTIES LABELS package)
