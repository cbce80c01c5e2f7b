# Installation and the Debian package.
#
# A host installation keeps the module and the programs that work with it in one directory, because
# each of them finds the others (and the files it reads or writes) beside itself: Kelmar registers the
# Vorlux.so next to it, calchost loads the Vorlux.so next to it, and the module looks for its footer
# file beside itself. That directory is <prefix>/lib/vorlux; <prefix>/bin holds links to the programs.
set(CMAKE_INSTALL_DOCDIR share/doc/vorlux)
include(GNUInstallDirs)
set(VORLUX_HOME ${CMAKE_INSTALL_LIBDIR}/vorlux)
set(VORLUX_MAN_NAME_Kelmar "register the Vorlux calc module with a host installation")
set(VORLUX_MAN_NAME_calchost "reference host for the Vorlux calc module")
set(VORLUX_MAN_NAME_orderview "show an order in the Vorlux calc module's own view")

install(TARGETS Vorlux LIBRARY DESTINATION ${VORLUX_HOME})
install(TARGETS Kelmar calchost orderview RUNTIME DESTINATION ${VORLUX_HOME})
foreach(program Kelmar calchost orderview)
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK \"../${VORLUX_HOME}/${program}\" \"\${link}\" SYMBOLIC)
  ")
endforeach()

# What a host written in C or C++ compiles against: the header, and vorlux.pc for its compile line. The
# prefix in vorlux.pc is the one installed to, known only when installing.
install(FILES include/vorlux/vorlux.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vorlux)
install(CODE "
  set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
  set(PROJECT_VERSION ${PROJECT_VERSION})
  set(VORLUX_HOME ${VORLUX_HOME})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/vorlux.pc.in
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/pkgconfig/vorlux.pc\" @ONLY)
")

# The documents keep the repository's layout, so that their links lead to the same files installed.
install(FILES README.md ARCHITECTURE.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs PATTERN man EXCLUDE)
install(FILES examples/sample_order.txt examples/Vorlux.RTF examples/minimal_host.c examples/Makefile
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The manual pages are made from the programs' own --help and --version, so they list what the programs
# take; docs/man/<program>.h2m adds what --help does not say.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(HELP2MAN AND GZIP)
  set(man_pages "")
  foreach(program Kelmar calchost orderview)
    set(page ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
    set(include ${PROJECT_SOURCE_DIR}/docs/man/${program}.h2m)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
              ${HELP2MAN} --no-info --no-discard-stderr --section=1 --source=Vorlux
              --manual=Vorlux --name=${VORLUX_MAN_NAME_${program}} --include=${include}
              --output=${PROJECT_BINARY_DIR}/man/${program}.1 $<TARGET_FILE:${program}>
      COMMAND ${GZIP} -9nf ${PROJECT_BINARY_DIR}/man/${program}.1
      DEPENDS ${program} ${include}
      COMMENT "Manual page ${program}(1) from ${program} --help"
      VERBATIM)
    list(APPEND man_pages ${page})
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man or gzip not found: the manual pages are neither made nor installed")
endif()

# Debian's own files: the changelog and copyright of the package, and the postrm that takes on purge what
# the programs wrote into their own directory.
install(FILES cmake/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(CODE "
  execute_process(COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/cmake/debian/changelog
    OUTPUT_FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}/changelog.gz\"
    COMMAND_ERROR_IS_FATAL ANY)
")
install(FILES cmake/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME vorlux)

# The package's dependencies are found, not listed: the shared libraries the programs load come from
# dpkg-shlibdeps, and the fonts the module registers at start from the packages that own those files.
set(VORLUX_FONT_FILES /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/ms_sans_serif.ttf)
set(VORLUX_DATA_DEPENDS "")
foreach(font ${VORLUX_FONT_FILES})
  execute_process(COMMAND dpkg-query -S ${font} OUTPUT_VARIABLE owner ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE ":.*" "" owner "${owner}")
  if(owner AND NOT owner IN_LIST VORLUX_DATA_DEPENDS)
    list(APPEND VORLUX_DATA_DEPENDS ${owner})
  endif()
endforeach()
string(REPLACE ";" ", " VORLUX_DATA_DEPENDS "${VORLUX_DATA_DEPENDS}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlux)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vorlux maintainers <maintainers@vorlux.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calc module setting the full tax rate on an order's article lines")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Called by a host program on an order, the module sets the tax rate
of every article line to the order's full rate, recomputes the line sums and
replaces the order's footer by a text the user keeps beside the module.
The package holds the module Vorlux.so, the registration program Kelmar, the
reference host calchost, the order viewer orderview, and the header and
pkg-config file a host compiles against.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${VORLUX_DATA_DEPENDS}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack gives any package with a shared object under /usr/lib a postinst that runs ldconfig; Vorlux.so is
# a plug-in loaded by its path, never looked up by the dynamic linker, so the built package loses that
# script again.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/drop_ldconfig.cmake)
include(CPack)
