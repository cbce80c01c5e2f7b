# Installation and the Debian package.
#
# A host installation keeps the module and the programs that work with it in one directory, because
# each of them finds the others (and the files it reads or writes) beside itself: Kelmar registers the
# Vorlux.so next to it, calchost loads the Vorlux.so next to it, and the module looks for its footer
# file beside itself. That directory is <prefix>/lib/vorlux; <prefix>/bin holds links to the programs.
set(CMAKE_INSTALL_DOCDIR share/doc/vorlux)
include(GNUInstallDirs)
set(VORLUX_HOME ${CMAKE_INSTALL_LIBDIR}/vorlux)

install(TARGETS Vorlux LIBRARY DESTINATION ${VORLUX_HOME})
install(TARGETS Kelmar calchost orderview RUNTIME DESTINATION ${VORLUX_HOME})
foreach(program Kelmar calchost orderview)
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK \"../${VORLUX_HOME}/${program}\" \"\${link}\" SYMBOLIC)
  ")
endforeach()
install(FILES README.md ARCHITECTURE.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR} PATTERN man EXCLUDE)
install(FILES examples/sample_order.txt examples/Vorlux.RTF DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES docs/man/calchost.1 docs/man/Kelmar.1 docs/man/orderview.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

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
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "Vorlux maintainers <maintainers@vorlux.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "calc module that sets the full tax rate on an order's article lines and replaces its footer")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${VORLUX_DATA_DEPENDS}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
