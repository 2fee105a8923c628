# A strict warning set for the project's own sources only. JUCE's headers are included as system
# headers from those sources, so the set judges our code and not the framework's.
set(VANTREL_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
    -Woverloaded-virtual -Wcast-align -Wunused -Wnull-dereference -Wdouble-promotion
    -Wformat=2 -Wimplicit-fallthrough)

get_target_property(VANTREL_JUCE_MODULES_DIR juce::juce_core INTERFACE_JUCE_MODULE_PATH)

function(vantrel_warning_options out_var)
    set(options)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        set(options ${VANTREL_WARNING_FLAGS} "-isystem${VANTREL_JUCE_MODULES_DIR}")
    endif()
    set(${out_var} ${options} PARENT_SCOPE)
endfunction()

# For a target made only of the project's sources.
function(vantrel_set_warnings target)
    vantrel_warning_options(options)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${options}>)
endfunction()

# For the project's files inside a target that also compiles JUCE's module sources.
function(vantrel_set_source_warnings target)
    vantrel_warning_options(options)
    set_property(SOURCE ${ARGN} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS ${options})
endfunction()
