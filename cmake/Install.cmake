# Installation and the Debian package. `cmake --install BUILD --prefix P` lays the game out
# as a desktop game: P/bin/shelfpop, its data in P/share/shelfpop, the menu entry, icons,
# metainfo and manual page in their freedesktop places. scripts/package runs CPack on it.
set(SHELFPOP_APP_ID org.shelfpop.ShelfPop)
set(PKG_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(GEN_DIR ${CMAKE_BINARY_DIR}/packaging)

# The icon is drawn by a small tool of ours at build time, from the same painter at every size.
add_executable(shelfpop_make_icons ${PKG_DIR}/make_icons.cpp)
target_link_libraries(shelfpop_make_icons PRIVATE PkgConfig::CAIRO)
add_custom_command(OUTPUT ${GEN_DIR}/icons/scalable/shelfpop.svg
  COMMAND shelfpop_make_icons ${GEN_DIR}/icons
  DEPENDS shelfpop_make_icons
  COMMENT "Drawing the application icons")
add_custom_target(shelfpop_icons ALL DEPENDS ${GEN_DIR}/icons/scalable/shelfpop.svg)

configure_file(${PKG_DIR}/${SHELFPOP_APP_ID}.metainfo.xml.in ${GEN_DIR}/${SHELFPOP_APP_ID}.metainfo.xml @ONLY)
configure_file(${PKG_DIR}/changelog ${GEN_DIR}/changelog @ONLY)

# The manual page is made from --help itself, so the two never disagree.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(HELP2MAN AND GZIP)
  add_custom_command(OUTPUT ${GEN_DIR}/shelfpop.6.gz ${GEN_DIR}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
      ${HELP2MAN} --no-info --section 6 --manual "Games" --source "ShelfPop ${PROJECT_VERSION}"
      --name "sort goods on shelves before the clock runs out" --output ${GEN_DIR}/shelfpop.6 $<TARGET_FILE:shelfpop>
    COMMAND ${GZIP} -9nf ${GEN_DIR}/shelfpop.6
    COMMAND ${GZIP} -9nc ${GEN_DIR}/changelog > ${GEN_DIR}/changelog.gz
    DEPENDS shelfpop ${GEN_DIR}/changelog
    COMMENT "Making the manual page from --help")
  add_custom_target(shelfpop_man ALL DEPENDS ${GEN_DIR}/shelfpop.6.gz)
  install(FILES ${GEN_DIR}/shelfpop.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${GEN_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  message(STATUS "help2man or gzip not found: no manual page (scripts/setup installs them)")
endif()

install(TARGETS shelfpop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${SHELFPOP_INSTALL_DATADIR})
install(FILES ${PKG_DIR}/${SHELFPOP_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${GEN_DIR}/${SHELFPOP_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${GEN_DIR}/icons/${size}x${size}/shelfpop.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${GEN_DIR}/icons/scalable/shelfpop.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PKG_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package (scripts/package): dependencies computed from the binary, plus the fonts
# the game draws with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME shelfpop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The ShelfPop developers <team@shelfpop.example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://shelfpop.example.org/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game: sort goods on shelves before the clock runs out")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Goods sit in the boxes of a supermarket's shelves. Drag them from slot to
slot: three of a kind in one box clear with a pop, quick matches build a
combo, and every match showers stars. Empty the board before the countdown
runs out. Boosters help, and a second mode sorts bottles on racks.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comfortaa, fonts-quicksand, fonts-noto-color-emoji, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
