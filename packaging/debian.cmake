# The Debian package: bin/tolbrix, share/man/man1/tolbrix.1.gz,
# share/doc/tolbrix/{copyright,changelog.gz}, as tolbrix_<version>_<arch>.deb.
include(GNUInstallDirs)

set(TOLBRIX_PACKAGE_MAINTAINER "TOLBRIX developers <tolbrix@tolbrix.invalid>" CACHE STRING
  "Maintainer of the Debian package, as \"Name <address>\"")

install(TARGETS tolbrix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Compresses <source> into <build dir>/<name>.gz, as Debian installs man pages and changelogs, and
# sets <out_var> to that file; -n keeps the archive free of names and time stamps.
function(tolbrix_gzip source name out_var)
  set(gz ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${CMAKE_CURRENT_BINARY_DIR}/${name}
    COMMAND gzip -9 -n -f ${CMAKE_CURRENT_BINARY_DIR}/${name}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  set(${out_var} ${gz} PARENT_SCOPE)
endfunction()

tolbrix_gzip(${man_page} tolbrix.1 man_page_gz)
add_custom_target(tolbrix_man_page ALL DEPENDS ${man_page_gz})
install(FILES ${man_page_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

tolbrix_gzip(${changelog} changelog changelog_gz)
add_custom_target(tolbrix_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The copyright file in the machine-readable Debian format, made from LICENSE so that the two
# cannot drift apart. Debian ships no common copy of this licence (Expat is Debian's name for it),
# so the terms go in full.
set(license ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${license})
file(READ ${license} license_text)
if(NOT license_text MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(Permission is hereby granted.*)$")
  message(FATAL_ERROR "${license}: no copyright line followed by the licence terms")
endif()
set(copyright_holders ${CMAKE_MATCH_1})
string(STRIP "${CMAKE_MATCH_2}" license_terms)
# Every line of the terms indented by one space, an empty line written as " .".
string(REPLACE "\n" "\n " license_terms " ${license_terms}")
string(REPLACE "\n \n" "\n .\n" license_terms "${license_terms}")
configure_file(copyright.in copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolbrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TOLBRIX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "name the day of the week and the season of a date")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "tolbrix reads one date, written MM/DD/YYYY or MM-DD-YYYY, and
answers with one sentence naming the season of its month and its day of the
week, such as 'A cold Tuesday' for 12/25/1990. A date it cannot read gets two
short tones and a notice.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The dependencies of the binary (libc6) as dpkg-shlibdeps finds them. ALSA is loaded at run time
# when present and is no dependency.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS libasound2)
include(CPack)
