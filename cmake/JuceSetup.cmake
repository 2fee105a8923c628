# JUCE comes from Debian's juce-modules-source package unless VANTREL_JUCE_DIR names a JUCE
# source tree (for example a JUCE 8 checkout), which is then built as part of this project.
set(VANTREL_JUCE_DIR "" CACHE PATH "JUCE source tree to build against instead of the installed JUCE package")
set(VANTREL_LV2_URI "https://dunmarle.com/plugins/vantrel-s" CACHE STRING "LV2 URI of the plug-in")

if(VANTREL_JUCE_DIR)
    if(NOT EXISTS "${VANTREL_JUCE_DIR}/CMakeLists.txt")
        message(FATAL_ERROR "VANTREL_JUCE_DIR (${VANTREL_JUCE_DIR}) is not a JUCE source tree")
    endif()
    add_subdirectory("${VANTREL_JUCE_DIR}" "${CMAKE_BINARY_DIR}/JUCE" EXCLUDE_FROM_ALL)
else()
    find_package(JUCE CONFIG REQUIRED)
endif()
