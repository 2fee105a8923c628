# JUCE comes from Debian's juce-modules-source package by default. Two other sources, both built
# as part of this project:
#  - VANTREL_FETCH_JUCE=ON fetches JUCE 8.0.12 from JUCE's public repository (CMake's FetchContent,
#    pinned to the tag); the standard FETCHCONTENT_SOURCE_DIR_JUCE points it at a local tree instead;
#  - VANTREL_JUCE_DIR=<tree> builds against a JUCE source tree at hand (the same route, with that
#    tree as the source).
option(VANTREL_FETCH_JUCE "Fetch JUCE 8.0.12 from its public repository instead of using the installed package" OFF)
set(VANTREL_JUCE_DIR "" CACHE PATH "JUCE source tree to build against instead of the installed JUCE package")
set(VANTREL_LV2_URI "https://dunmarle.com/plugins/vantrel-s" CACHE STRING "LV2 URI of the plug-in")

if(VANTREL_JUCE_DIR)
    if(NOT EXISTS "${VANTREL_JUCE_DIR}/CMakeLists.txt")
        message(FATAL_ERROR "VANTREL_JUCE_DIR (${VANTREL_JUCE_DIR}) is not a JUCE source tree")
    endif()
    set(FETCHCONTENT_SOURCE_DIR_JUCE "${VANTREL_JUCE_DIR}" CACHE PATH "" FORCE)
    set(VANTREL_FETCH_JUCE ON)
endif()

if(VANTREL_FETCH_JUCE)
    include(FetchContent)
    FetchContent_Declare(JUCE
        GIT_REPOSITORY https://github.com/juce-framework/JUCE.git
        GIT_TAG 8.0.12
        GIT_SHALLOW TRUE)
    FetchContent_MakeAvailable(JUCE)
    set(VANTREL_JUCE_FROM_SOURCE ON)
else()
    find_package(JUCE CONFIG REQUIRED)
    set(VANTREL_JUCE_FROM_SOURCE OFF)
endif()
