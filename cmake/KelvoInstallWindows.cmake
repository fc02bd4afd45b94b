# Install layout on Windows: one folder, which is also the start directory the program reads its
# files from.
#   Kelvo.exe, kelvo-text.exe, the Qt DLLs and plugins (windeployqt)
#   soccer.ico, hsetup.rtf, hviewer.rtf, samples\
if(TARGET Kelvo)
    install(TARGETS Kelvo RUNTIME DESTINATION .)
    find_program(KELVO_WINDEPLOYQT windeployqt HINTS "${Qt6_DIR}/../../../bin" REQUIRED)
    install(CODE "execute_process(COMMAND \"${KELVO_WINDEPLOYQT}\" --no-translations
                  --dir \"\${CMAKE_INSTALL_PREFIX}\" \"\${CMAKE_INSTALL_PREFIX}/Kelvo.exe\"
                  COMMAND_ERROR_IS_FATAL ANY)")
endif()
if(TARGET kelvo-text)
    install(TARGETS kelvo-text RUNTIME DESTINATION .)
endif()
foreach(file hsetup.rtf hviewer.rtf soccer.ico)
    install(FILES ${PROJECT_SOURCE_DIR}/data/${file} DESTINATION . OPTIONAL)
endforeach()
file(GLOB KELVO_INSTALLED_SAMPLES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/*.xml)
install(FILES ${KELVO_INSTALLED_SAMPLES} DESTINATION samples)
