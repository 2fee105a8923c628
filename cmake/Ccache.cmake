# Reuses compiled objects across clean build trees; the JUCE modules dominate a cold build.
find_program(VANTREL_CCACHE ccache)
if(VANTREL_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_C_COMPILER_LAUNCHER "${VANTREL_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${VANTREL_CCACHE}")
endif()
