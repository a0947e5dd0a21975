# Installation as a desktop program, and a Debian package of it.
include(GNUInstallDirs)

add_executable(render_icons packaging/render_icons.cpp)
target_link_libraries(render_icons PRIVATE kronabel_options Qt6::Gui)
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_sizes 16 32 48 64 128 256)
set(icon_files)
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_files ${icon_dir}/kronabel-${size}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:render_icons> ${icon_dir}
  DEPENDS render_icons resources/kronabel.xpm
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Rendering the icon")
add_custom_target(icons ALL DEPENDS ${icon_files})

install(TARGETS kronabel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/kronabel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/org.example.kronabel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/kronabel.xpm DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps)
foreach(size IN LISTS icon_sizes)
  install(FILES ${icon_dir}/kronabel-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME kronabel.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kronabel)
set(CPACK_PACKAGE_VENDOR "Kronabel Project")
set(CPACK_PACKAGE_CONTACT "Kronabel Project <kronabel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gives the files of one folder consecutive names")
set(CPACK_PACKAGE_DESCRIPTION "Kronabel renames the files of one folder to consecutive names\n(photo001.JPG, photo002.JPG, ... or photoaaa.JPG, ...) in the order the\nuser chooses, and never replaces an existing file. Japanese interface.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://kronabel.example.org/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), qt6-qpa-plugins, qt6-image-formats-plugins, libc6, libstdc++6, libexiv2-27, libheif1, fonts-ipafont-gothic, fonts-ipafont-mincho")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
