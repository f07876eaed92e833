# Install rules (GNUInstallDirs) and the Debian package (CPack's DEB generator). The data files
# that the build makes here, the icons from the SVG and the compressed man pages, are part of
# the default target, so that `cmake --install` and `cpack` find them.

include(GNUInstallDirs)
# Debian looks for a package's copyright file in share/doc/<package>, and the package is named
# "tessvale". (Qt's package files have already included GNUInstallDirs, which names the folder
# after the project, so a default set before the include would not hold.)
if("$CACHE{CMAKE_INSTALL_DOCDIR}" STREQUAL "")
  set(CMAKE_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/tessvale")
endif()

set(TESSVALE_MAINTAINER "Tessvale developers <tessvale@example.org>")
set(tessvale_data ${CMAKE_BINARY_DIR}/data)
set(tessvale_data_outputs)

find_program(GZIP_PROGRAM gzip REQUIRED)

# Man pages carry the version; Debian ships them compressed with gzip -9n (no name, no time).
set(tessvale_man_pages tessvale-plan)
if(TESSVALE_BUILD_UI)
  list(APPEND tessvale_man_pages Tessvale)
endif()
foreach(page IN LISTS tessvale_man_pages)
  configure_file(${CMAKE_SOURCE_DIR}/docs/man/${page}.1.in ${tessvale_data}/man/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${tessvale_data}/man/${page}.1.gz
    COMMAND ${GZIP_PROGRAM} -9nkf ${tessvale_data}/man/${page}.1
    DEPENDS ${tessvale_data}/man/${page}.1
    COMMENT "Compressing the man page ${page}.1"
    VERBATIM)
  list(APPEND tessvale_data_outputs ${tessvale_data}/man/${page}.1.gz)
  install(FILES ${tessvale_data}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The licence: as written, and as Debian's machine-readable copyright file.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE TESSVALE_LICENSE_TEXT)
string(STRIP "${TESSVALE_LICENSE_TEXT}" TESSVALE_LICENSE_TEXT)
string(REPLACE "\n" "\n " TESSVALE_LICENSE_TEXT " ${TESSVALE_LICENSE_TEXT}")
string(REPLACE "\n \n" "\n .\n" TESSVALE_LICENSE_TEXT "${TESSVALE_LICENSE_TEXT}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${tessvale_data}/copyright @ONLY)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${tessvale_data}/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(TARGETS tessvale-plan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(TESSVALE_BUILD_UI)
  install(TARGETS Tessvale RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  set(res ${CMAKE_SOURCE_DIR}/res)
  install(FILES ${res}/${TESSVALE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${res}/${TESSVALE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # The 方案 file type, so that a file manager opens .tessvale files with the program.
  install(FILES ${res}/${TESSVALE_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME ${TESSVALE_APP_ID}.xml)

  # Hicolor icons: the SVG as the scalable one, and a PNG of it at every usual size.
  set(hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${res}/${TESSVALE_APP_ID}.svg DESTINATION ${hicolor}/scalable/apps)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  foreach(size 16 24 32 48 64 128 256)
    set(png ${tessvale_data}/icons/${size}x${size}/${TESSVALE_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${tessvale_data}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png}
              ${res}/${TESSVALE_APP_ID}.svg
      DEPENDS ${res}/${TESSVALE_APP_ID}.svg
      COMMENT "Drawing the ${size} px icon"
      VERBATIM)
    list(APPEND tessvale_data_outputs ${png})
    install(FILES ${png} DESTINATION ${hicolor}/${size}x${size}/apps)
  endforeach()
endif()

add_custom_target(tessvale-data ALL DEPENDS ${tessvale_data_outputs})

# The Debian package: `cpack -G DEB` in the build directory, or the `package` target.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessvale)
set(CPACK_PACKAGE_VENDOR "Tessvale developers")
set(CPACK_PACKAGE_CONTACT "${TESSVALE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "home-loan repayment calculator with a Chinese interface")
set(CPACK_PACKAGE_DESCRIPTION [=[Tessvale works out the monthly repayments of a home loan by equal principal or
equal installment and lists the whole plan month by month: principal, interest,
payment, running totals and the principal that remains. Prepayments, which
shorten the term or lower the payment, and rate changes are booked by date.
Its window is in Chinese (房屋贷款还款计算器).

The command-line planner tessvale-plan computes the same plan as a table, as
CSV or as JSON.]=])
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/tessvale/")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link come from dpkg-shlibdeps; no library check finds the data the
# window needs at run time: the CJK font its Chinese text is drawn with, and Qt's own Chinese
# translation of the framework's buttons and menus.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git" "/build/" "/fuzz/findings/")
include(CPack)
