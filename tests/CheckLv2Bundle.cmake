# lv2info must find the bundle under its URI and read its plug-in data.
get_filename_component(search_dir "${BUNDLE_DIR}" DIRECTORY)
# The system's LV2 core bundles (lv2-dev) tell lilv what the plug-in classes are.
set(ENV{LV2_PATH} "${search_dir}:/usr/lib/lv2")
execute_process(COMMAND "${LV2INFO}" "${URI}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "lv2info failed (${result}): ${errors}")
endif()

foreach(expected "Name:[ \t]+Vantrel S" "Class:[ \t]+Dynamics Plugin" "Author:[ \t]+Dunmarle" "Has latency:[ \t]+yes")
    if(NOT output MATCHES "${expected}")
        message(FATAL_ERROR "lv2info output lacks '${expected}':\n${output}")
    endif()
endforeach()

if(output MATCHES "Invalid|error")
    message(FATAL_ERROR "lv2info reported a problem:\n${output}")
endif()
