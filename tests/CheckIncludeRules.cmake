# The shape of the sources, checked on their #include lines. Run with -D SOURCE_DIR=<Source/>.
#  - the engine (the processor, the parameter and band tables, the stages in dsp/) includes no GUI
#    module and nothing of the window, the look or the presets;
#  - the look and feel knows nothing of the processor or the presets.
set(gui_modules "<juce_gui_basics/|<juce_gui_extra/|<juce_graphics/|<juce_opengl/")
set(window_side "\"(PluginEditor\\.h|JuceCompat\\.h|editor/|lookandfeel/|presets/)")

file(GLOB engine_files
    "${SOURCE_DIR}/PluginProcessor.*" "${SOURCE_DIR}/Parameter*.*" "${SOURCE_DIR}/EqBandDefinitions.h"
    "${SOURCE_DIR}/dsp/*.h" "${SOURCE_DIR}/dsp/*.cpp")
file(GLOB look_files "${SOURCE_DIR}/lookandfeel/*.h" "${SOURCE_DIR}/lookandfeel/*.cpp")

set(broken "")

function(check_files files forbidden why)
    foreach(file ${files})
        file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
        foreach(line ${includes})
            if(line MATCHES "${forbidden}")
                file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
                string(APPEND broken "  ${name}: ${line} (${why})\n")
            endif()
        endforeach()
    endforeach()
    set(broken "${broken}" PARENT_SCOPE)
endfunction()

check_files("${engine_files}" "${gui_modules}" "the engine includes no GUI module")
check_files("${engine_files}" "${window_side}" "the engine knows nothing of the window, the look or the presets")
check_files("${look_files}" "\"(PluginProcessor\\.h|PluginEditor\\.h|presets/)" "the look knows nothing of the processor or the presets")

list(LENGTH engine_files engine_count)
if(engine_count LESS 10)
    message(FATAL_ERROR "only ${engine_count} engine files found under ${SOURCE_DIR}: is SOURCE_DIR right?")
endif()

if(broken)
    message(FATAL_ERROR "includes that break the shape of the sources:\n${broken}")
endif()
