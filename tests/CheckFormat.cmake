# Every C++ source of the project is formatted as .clang-format says. Run with -D CLANG_FORMAT=...
# -D ROOT=<project root>. Lists the files that differ; `clang-format -i` on them mends them.
file(GLOB_RECURSE sources
    "${ROOT}/Source/*.h" "${ROOT}/Source/*.cpp" "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp"
    "${ROOT}/tools/*.h" "${ROOT}/tools/*.cpp" "${ROOT}/bench/*.h" "${ROOT}/bench/*.cpp")

set(unformatted "")

foreach(file ${sources})
    execute_process(COMMAND "${CLANG_FORMAT}" --style=file --dry-run --Werror "${file}"
        WORKING_DIRECTORY "${ROOT}" RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(NOT result EQUAL 0)
        file(RELATIVE_PATH name "${ROOT}" "${file}")
        string(APPEND unformatted "  ${name}\n")
    endif()
endforeach()

if(unformatted)
    message(FATAL_ERROR "not formatted as .clang-format says (run clang-format -i on them):\n${unformatted}")
endif()
