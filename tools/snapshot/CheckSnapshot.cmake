# Runs the snapshot tool into a fresh folder and checks that it wrote a PNG of the scene's size.
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(REMOVE_RECURSE "${out_dir}")
file(MAKE_DIRECTORY "${out_dir}")

execute_process(COMMAND "${SNAPSHOT}" "${OUT}" --scale 1 RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "vantrel-snapshot failed (${result}):\n${output}${errors}")
endif()

if(NOT EXISTS "${OUT}")
    message(FATAL_ERROR "missing ${OUT}")
endif()

# The signature, then the header chunk's width and height: 560 x 924 at scale 1.
file(READ "${OUT}" signature LIMIT 8 HEX)
file(READ "${OUT}" size OFFSET 16 LIMIT 8 HEX)

if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${OUT} is not a PNG file")
endif()

if(NOT size STREQUAL "000002300000039c")
    message(FATAL_ERROR "${OUT} is not 560 x 924 pixels (header ${size})")
endif()
