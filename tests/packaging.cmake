# The installed tree and the Debian package: scripts that install this build into a temporary
# DESTDIR and build its .deb, then check them with the validators and dpkg-deb. They need the
# whole default target built (the programs, icons and man pages).
if(TARGET Tessvale)
  foreach(check install package)
    add_test(NAME check_${check}
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-${check}
              ${CMAKE_BINARY_DIR} ${TESSVALE_APP_ID} ${PROJECT_VERSION})
  endforeach()
  # Both install the same build directory (each writes its install_manifest.txt): one at a time.
  set_tests_properties(check_install check_package PROPERTIES LABELS packaging TIMEOUT 120
                       RESOURCE_LOCK build_install)
endif()
