# Install layout on Windows: one folder, which is also the start directory the program reads its
# files from.
#   Kelvo.exe, kelvo-serve.exe, kelvo-text.exe, the Qt DLLs and plugins, the MinGW runtime DLLs
#   soccer.ico, hsetup.rtf, hviewer.rtf, samples\
if(TARGET Kelvo)
    install(TARGETS Kelvo RUNTIME DESTINATION .)
endif()
if(TARGET kelvo-serve)
    install(TARGETS kelvo-serve RUNTIME DESTINATION .)
endif()
if(TARGET Kelvo AND NOT CMAKE_CROSSCOMPILING)
    find_program(KELVO_WINDEPLOYQT windeployqt HINTS "${Qt6_DIR}/../../../bin" REQUIRED)
    install(CODE "execute_process(COMMAND \"${KELVO_WINDEPLOYQT}\" --no-translations
                  --dir \"\${CMAKE_INSTALL_PREFIX}\" \"\${CMAKE_INSTALL_PREFIX}/Kelvo.exe\"
                  COMMAND_ERROR_IS_FATAL ANY)")
elseif(TARGET Kelvo OR TARGET kelvo-serve)
    # A cross build has no windeployqt: the Qt libraries and plugins the programs load, by name.
    foreach(module Core Gui Widgets Network PrintSupport)
        install(FILES ${KELVO_QT_WINDOWS}/bin/Qt6${module}.dll DESTINATION .)
    endforeach()
    install(FILES ${KELVO_QT_WINDOWS}/plugins/platforms/qwindows.dll DESTINATION platforms)
    # Styles for the native look, imageformats for the icon file, tls for https (Schannel),
    # networkinformation and printsupport as Qt looks for them.
    foreach(folder styles imageformats tls networkinformation printsupport)
        if(EXISTS ${KELVO_QT_WINDOWS}/plugins/${folder})
            install(DIRECTORY ${KELVO_QT_WINDOWS}/plugins/${folder} DESTINATION .)
        endif()
    endforeach()
    # The MinGW runtime the programs share with the Qt libraries.
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                        OUTPUT_VARIABLE runtime_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${runtime_dll}")
            message(FATAL_ERROR "The MinGW runtime ${dll} is missing")
        endif()
        install(FILES ${runtime_dll} DESTINATION .)
    endforeach()
endif()
if(TARGET kelvo-text)
    install(TARGETS kelvo-text RUNTIME DESTINATION .)
endif()
foreach(file hsetup.rtf hviewer.rtf soccer.ico)
    install(FILES ${PROJECT_SOURCE_DIR}/data/${file} DESTINATION . OPTIONAL)
endforeach()
file(GLOB KELVO_INSTALLED_SAMPLES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/*.xml)
install(FILES ${KELVO_INSTALLED_SAMPLES} DESTINATION samples)
