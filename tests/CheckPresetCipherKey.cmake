# Checks the rule for the build setting VANTREL_PRESET_CIPHER_KEY: exactly 48 bytes of printable
# ASCII, a clear message otherwise, and never the value itself in any message.
# Run with: cmake -D MODULE=<cmake/PresetCipherKey.cmake> -D WORK_DIR=<folder> -P CheckPresetCipherKey.cmake

cmake_minimum_required(VERSION 3.22)

if(DEFINED KEY_UNDER_TEST)
    # One configuration attempt, run as a child process so that a fatal error ends only it.
    include("${MODULE}")
    vantrel_write_preset_cipher_key_header("${KEY_UNDER_TEST}" "${HEADER}")
    return()
endif()

set(header "${WORK_DIR}/PresetCipherKeyCheck.h")
string(REPEAT "k" 47 forty_seven)
set(good "Forty-eight bytes of ASCII text for this check!!")

# Each case: name, key, expected part of the message ("" when the key is accepted).
set(names TooShort TooLong Empty NotAscii Accepted)
set(keys "${forty_seven}" "${good}x" "" "Forty-eight bytes of ASCII text for this chéck!" "${good}")
set(messages "exactly 48 bytes" "exactly 48 bytes" "exactly 48 bytes" "printable ASCII" "")

foreach(index RANGE 4)
    list(GET names ${index} name)
    list(GET keys ${index} key)
    list(GET messages ${index} expected)
    file(REMOVE "${header}")

    execute_process(
        COMMAND ${CMAKE_COMMAND} "-DKEY_UNDER_TEST=${key}" "-DMODULE=${MODULE}" "-DHEADER=${header}"
                -P "${CMAKE_CURRENT_LIST_FILE}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    # CMake wraps long messages; the words are what counts.
    string(REGEX REPLACE "[ \n]+" " " output "${output}")

    if(expected STREQUAL "")
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "${name}: a 48-byte key was refused:\n${output}")
        endif()
        file(READ "${header}" generated)
        string(REGEX MATCHALL "0x[0-9a-f][0-9a-f]" bytes "${generated}")
        list(LENGTH bytes count)
        string(HEX "${key}" hex)
        string(REGEX REPLACE "(..)" "0x\\1;" expected_bytes "${hex}")
        list(POP_BACK expected_bytes)
        if(NOT count EQUAL 48 OR NOT bytes STREQUAL expected_bytes)
            message(FATAL_ERROR "${name}: the generated header does not hold the 48 bytes of the key")
        endif()
        if(generated MATCHES "Forty-eight")
            message(FATAL_ERROR "${name}: the generated header holds the key as text")
        endif()
    else()
        if(result EQUAL 0)
            message(FATAL_ERROR "${name}: the key was accepted")
        endif()
        if(NOT output MATCHES "VANTREL_PRESET_CIPHER_KEY must be" OR NOT output MATCHES "${expected}")
            message(FATAL_ERROR "${name}: unclear message:\n${output}")
        endif()
        if(NOT key STREQUAL "" AND output MATCHES "k${forty_seven}|${forty_seven}|Forty-eight")
            message(FATAL_ERROR "${name}: the message shows the key")
        endif()
        if(EXISTS "${header}")
            message(FATAL_ERROR "${name}: a header was written for a refused key")
        endif()
    endif()
endforeach()

message(STATUS "preset key rule: all cases behave")
