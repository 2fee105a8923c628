# Runs the gallery into a fresh directory and checks that every sheet was written at both scales.
file(REMOVE_RECURSE "${OUT_DIR}")

execute_process(COMMAND "${GALLERY}" "${OUT_DIR}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "vantrel-gallery failed (${result}):\n${output}${errors}")
endif()

set(sheets panels surfaces textures embossed-text knobs value-boxes buttons popup-menu alert-window file-browser partial-repaint)

foreach(sheet IN LISTS sheets)
    foreach(scale 1 2)
        set(png "${OUT_DIR}/${sheet}@${scale}x.png")

        if(NOT EXISTS "${png}")
            message(FATAL_ERROR "missing ${png}")
        endif()

        file(READ "${png}" signature LIMIT 8 HEX)

        if(NOT signature STREQUAL "89504e470d0a1a0a")
            message(FATAL_ERROR "${png} is not a PNG file")
        endif()
    endforeach()
endforeach()
