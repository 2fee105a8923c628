# Sanitizer and fuzzing builds. Each instruments everything the build compiles (JUCE's modules as
# well as ours, the plug-ins, the tools and the tests) and needs a build tree of its own.
option(VANTREL_ASAN_UBSAN "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VANTREL_TSAN "Build with ThreadSanitizer" OFF)
option(VANTREL_BUILD_FUZZERS "Build the libFuzzer targets (Clang only; the shared code gets coverage instrumentation)" OFF)

if(VANTREL_ASAN_UBSAN AND VANTREL_TSAN)
    message(FATAL_ERROR "VANTREL_ASAN_UBSAN and VANTREL_TSAN cannot be combined; use a build tree for each")
endif()

if(VANTREL_BUILD_FUZZERS AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VANTREL_BUILD_FUZZERS needs Clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
endif()

set(VANTREL_SANITIZER_FLAGS)

if(VANTREL_ASAN_UBSAN)
    list(APPEND VANTREL_SANITIZER_FLAGS -fsanitize=address,undefined)
elseif(VANTREL_TSAN)
    list(APPEND VANTREL_SANITIZER_FLAGS -fsanitize=thread)
endif()

if(VANTREL_SANITIZER_FLAGS)
    # Frame pointers and line tables make every report point at a line.
    list(APPEND VANTREL_SANITIZER_FLAGS -fno-omit-frame-pointer -g1)
    add_compile_options(${VANTREL_SANITIZER_FLAGS})
    add_link_options(${VANTREL_SANITIZER_FLAGS})
endif()

# Coverage instrumentation for the code a fuzzer drives; called once the shared code exists.
function(vantrel_instrument_for_fuzzing target)
    if(VANTREL_BUILD_FUZZERS)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
endfunction()

# A plug-in module leaves the sanitizer runtime to the host that loads it (an instrumented test
# host or the LV2 helper): the runtime is linked into executables only, so the modules' references
# to it stay open, against JUCE's rule that a module resolves every symbol itself.
function(vantrel_link_plugin_modules_for_sanitizers)
    if(VANTREL_SANITIZER_FLAGS OR VANTREL_BUILD_FUZZERS)
        foreach(target ${ARGN})
            target_link_options(${target} PRIVATE "-Wl,-z,undefs")
        endforeach()
    endif()
endfunction()
