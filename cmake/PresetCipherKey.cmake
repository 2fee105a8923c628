# The phrase that keys the cipher of preset files. Presets written by one build open only in a
# build with the identical phrase, so it is a build setting and not a constant in the sources.
# The phrase reaches the code through a generated header, never through a compile definition,
# so that it stays out of compile command lines and build logs; nothing here prints it.

set(VANTREL_PRESET_CIPHER_KEY_BYTES 48)

# Stops the configuration unless the phrase is exactly 48 bytes of printable ASCII. The messages
# give the length but never the value: configure logs get pasted into tickets.
function(vantrel_check_preset_cipher_key key)
    string(LENGTH "${key}" length)

    if(NOT length EQUAL VANTREL_PRESET_CIPHER_KEY_BYTES)
        message(FATAL_ERROR
            "VANTREL_PRESET_CIPHER_KEY must be exactly ${VANTREL_PRESET_CIPHER_KEY_BYTES} bytes of ASCII text; "
            "the value given is ${length} bytes long.")
    endif()

    if(NOT "${key}" MATCHES "^[ -~]+$")
        message(FATAL_ERROR
            "VANTREL_PRESET_CIPHER_KEY must be printable ASCII text (${VANTREL_PRESET_CIPHER_KEY_BYTES} bytes); "
            "the value given holds other characters.")
    endif()
endfunction()

# Writes the phrase as a byte array into `header`. The file is rewritten only when the phrase
# changes, so reconfiguring does not recompile the preset code.
function(vantrel_write_preset_cipher_key_header key header)
    vantrel_check_preset_cipher_key("${key}")
    string(HEX "${key}" hex)
    string(REGEX REPLACE "(..)" "0x\\1, " key_bytes "${hex}")
    file(CONFIGURE OUTPUT "${header}" @ONLY CONTENT
"#pragma once

// Generated from the build setting VANTREL_PRESET_CIPHER_KEY; edit the setting, not this file.
static constexpr unsigned char presetCipherKey[] = { @key_bytes@};
")
endfunction()
