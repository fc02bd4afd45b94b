# Install layout:
#   bin/kelvo                      launcher: seeds the per-user start directory, starts Kelvo there
#   bin/kelvo-text                 the command-line texts
#   libexec/kelvo/Kelvo            the program
#   libexec/kelvo/kelvo-pdf.so, kelvo-sound.so  its PDF writer and chime, loaded at first use
#   share/kelvo/                   help documents, icon, samples: the seed of each start directory
#   share/applications/kelvo.desktop, share/icons/hicolor/48x48/apps/kelvo.png
#   bin/kelvo-serve                the live game over HTTP and as published files, without windows
#   lib/systemd/system/kelvo-serve.service, lib/sysusers.d/kelvo-serve.conf: its service and user
#   share/kelvo/nginx/kelvo.conf   the nginx server block in front of it
#   share/kelvo/nginx/kelvo-nchan.conf  the same with nchan pushing the live events to the fans
#   share/kelvo/nginx/kelvo-games.conf  the same for a wall of many games (kelvo-serve --games)
include(GNUInstallDirs)

set(KELVO_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/kelvo)
set(KELVO_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/kelvo)

if(TARGET Kelvo)
    install(TARGETS Kelvo RUNTIME DESTINATION ${KELVO_PROGRAM_DIR})
endif()
# The program looks for them beside itself.
foreach(module kelvo-pdf kelvo-sound)
    if(TARGET ${module})
        install(TARGETS ${module} LIBRARY DESTINATION ${KELVO_PROGRAM_DIR})
    endif()
endforeach()
if(TARGET kelvo-text)
    install(TARGETS kelvo-text RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# systemd reads units and users from lib/ under /usr and /usr/local alike, never from a multiarch
# lib directory. The nginx file is one to link into /etc/nginx/conf.d, so it goes with the data, not
# under share/doc, which minimal systems and containers leave out.
if(TARGET kelvo-serve)
    install(TARGETS kelvo-serve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/kelvo-serve.service DESTINATION lib/systemd/system)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/kelvo-serve.sysusers
            DESTINATION lib/sysusers.d RENAME kelvo-serve.conf)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/nginx/kelvo.conf
                  ${PROJECT_SOURCE_DIR}/packaging/nginx/kelvo-nchan.conf
                  ${PROJECT_SOURCE_DIR}/packaging/nginx/kelvo-games.conf
            DESTINATION ${KELVO_SHARE_DIR}/nginx)
    # The package creates kelvo-serve's user.
    set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/postinst)
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

foreach(file hsetup.rtf hviewer.rtf soccer.ico)
    install(FILES ${PROJECT_SOURCE_DIR}/data/${file} DESTINATION ${KELVO_SHARE_DIR} OPTIONAL)
endforeach()
file(GLOB KELVO_INSTALLED_SAMPLES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/*.xml)
install(FILES ${KELVO_INSTALLED_SAMPLES} DESTINATION ${KELVO_SHARE_DIR}/samples)

# The launcher finds the program and the data relative to its own place, so a staged or relocated
# install works as well as one in the prefix it was configured for.
file(RELATIVE_PATH KELVO_BIN_TO_PREFIX /${CMAKE_INSTALL_BINDIR} /)
configure_file(${PROJECT_SOURCE_DIR}/packaging/kelvo.in ${PROJECT_BINARY_DIR}/packaging/kelvo @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/kelvo DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kelvo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kelvo.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps OPTIONAL)

# A Debian package: cpack -G DEB in the build directory.
set(CPACK_PACKAGE_NAME kelvo)
set(CPACK_PACKAGE_VENDOR "Kelvo")
set(CPACK_PACKAGE_CONTACT "Kelvo developers <kelvo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Viewer for live and finished soccer and field-hockey games")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The PDF documents are set in DejaVu Sans and DejaVu Sans Mono, laid out by Pango; the shared
# libraries are found by shlibdeps too, these name them for a build where it cannot look.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libcairo2, libpango-1.0-0, libpangocairo-1.0-0")
set(CPACK_GENERATOR DEB)
include(CPack)
