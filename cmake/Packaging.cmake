# Installation and the Debian package (cpack -G DEB, or `cmake --build build --target package`).
# The package installs under /usr: the VST3 in lib/vst3, the LV2 in lib/lv2, the standalone
# application as bin/vantrel-s and the renderer as bin/vantrel-render, a desktop entry and icon, the
# renderer's manual page, and the factory presets in share/vantrel-s/presets. Its dependencies
# come from the shared libraries the binaries use (dpkg-shlibdeps).
include(GNUInstallDirs)

set(VANTREL_PACKAGE_NAME vantrel-s)
install(DIRECTORY "$<GENEX_EVAL:$<TARGET_PROPERTY:VantrelS_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        DESTINATION lib/vst3 COMPONENT plugins USE_SOURCE_PERMISSIONS)
install(DIRECTORY "$<GENEX_EVAL:$<TARGET_PROPERTY:VantrelS_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>"
        DESTINATION lib/lv2 COMPONENT plugins USE_SOURCE_PERMISSIONS)
install(PROGRAMS "$<TARGET_FILE:VantrelS_Standalone>" DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME ${VANTREL_PACKAGE_NAME}
        COMPONENT plugins)

# The plug-in modules and the application are installed as files, which CPACK_STRIP_FILES does not
# reach: they are stripped where they land (their exported entry points stay).
find_program(VANTREL_STRIP NAMES strip)
if(VANTREL_STRIP)
    install(CODE "
        set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
        foreach(binary \"bin/${VANTREL_PACKAGE_NAME}\" \"lib/vst3/Vantrel S.vst3/Contents/x86_64-linux/Vantrel S.so\"
                       \"lib/lv2/Vantrel S.lv2/libVantrel S.so\")
            if(EXISTS \"\${root}/\${binary}\")
                execute_process(COMMAND \"${VANTREL_STRIP}\" --strip-unneeded \"\${root}/\${binary}\")
            endif()
        endforeach()" COMPONENT plugins)
endif()
install(TARGETS vantrel-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT plugins)
install(FILES packaging/vantrel-s.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT plugins)
install(FILES packaging/vantrel-s.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps COMPONENT plugins)
install(DIRECTORY ${VANTREL_FACTORY_PRESET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/${VANTREL_PACKAGE_NAME}/presets
        COMPONENT plugins FILES_MATCHING PATTERN "*.v")

# Debian wants manual pages and the changelog compressed, without a time stamp inside.
set(VANTREL_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
find_program(VANTREL_GZIP gzip)

foreach(source vantrel-render.1 vantrel-s.1 changelog)
    add_custom_command(OUTPUT ${VANTREL_PACKAGING_DIR}/${source}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTREL_PACKAGING_DIR}
        COMMAND ${VANTREL_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/${source} > ${VANTREL_PACKAGING_DIR}/${source}.gz
        DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${source}
        VERBATIM)
endforeach()

add_custom_target(VantrelPackagingFiles ALL
    DEPENDS ${VANTREL_PACKAGING_DIR}/vantrel-render.1.gz ${VANTREL_PACKAGING_DIR}/vantrel-s.1.gz ${VANTREL_PACKAGING_DIR}/changelog.gz)
install(FILES ${VANTREL_PACKAGING_DIR}/vantrel-render.1.gz ${VANTREL_PACKAGING_DIR}/vantrel-s.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT plugins)
install(FILES ${VANTREL_PACKAGING_DIR}/changelog.gz packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${VANTREL_PACKAGE_NAME} COMPONENT plugins)

set(CPACK_GENERATOR DEB)
# Only our own files: a JUCE built from source as part of the project brings install rules of its own.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};plugins;/")
set(CPACK_PACKAGE_NAME ${VANTREL_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Dunmarle")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "channel strip audio plug-in (VST3, LV2, standalone)")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Dunmarle <packages@dunmarle.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://dunmarle.com")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The long description; CPack puts the summary above it as the synopsis and indents its lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vantrel S is a channel strip: input gain and drive (4x oversampled),
stereo spread, a four-band equaliser, 24 dB/octave high- and low-pass
filters, a noise gate and a compressor (8x oversampled) and output gain,
with meters, a spectrum analyser and an enciphered preset system.

The package holds the VST3 and LV2 plug-ins, the standalone application
(ALSA and JACK), the offline renderer vantrel-render and the factory
presets.")
include(CPack)
