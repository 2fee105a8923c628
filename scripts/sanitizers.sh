#!/usr/bin/env bash
# The sanitizer runs, each in a build tree of its own next to build/ (Clang, release optimisation):
#   build-asan  AddressSanitizer + UndefinedBehaviorSanitizer: the whole test suite, then each
#               fuzz target for VANTREL_FUZZ_SECONDS (default 20) from its seed corpus;
#   build-tsan  ThreadSanitizer: the concurrency test (audio, message and state threads at once).
# Usage: scripts/sanitizers.sh [asan|tsan]...   (both when none is named)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

suppressions="$VANTREL_ROOT/tests/sanitizers"
symbolizer="$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)"
export ASAN_SYMBOLIZER_PATH="$symbolizer"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$suppressions/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp:external_symbolizer_path=$symbolizer"

sanitizer_tree() {
    local dir="$1"; shift
    cmake -S "$VANTREL_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DVANTREL_BUILD_BENCHMARKS=OFF \
        -DVANTREL_FUZZ_SECONDS="${VANTREL_FUZZ_SECONDS:-20}" "$@"
}

run_ctest() {
    local dir="$1"; shift
    (cd "$dir" && xvfb-run -a -s "-screen 0 1440x900x24" \
        ctest --output-on-failure --no-tests=error --timeout 900 "$@")
}

run_asan() {
    local dir="$VANTREL_ROOT/build-asan"
    sanitizer_tree "$dir" -DVANTREL_ASAN_UBSAN=ON -DVANTREL_BUILD_FUZZERS=ON
    cmake --build "$dir" --parallel "$VANTREL_JOBS"

    # JUCE unloads libXcursor at exit, which leaves the cursors it keeps unnamed in a leak report;
    # preloaded, the library stays and its suppression applies.
    local xcursor
    xcursor="$(ldconfig -p | awk '/libXcursor\.so\.1 / { print $NF; exit }')"
    LD_PRELOAD="$xcursor" run_ctest "$dir" -j "$VANTREL_JOBS" -LE fuzz
    # One fuzz target per core; each runs for a fixed time.
    run_ctest "$dir" -j "$VANTREL_JOBS" -L fuzz
}

run_tsan() {
    local dir="$VANTREL_ROOT/build-tsan"
    sanitizer_tree "$dir" -DVANTREL_TSAN=ON
    cmake --build "$dir" --parallel "$VANTREL_JOBS" --target vantrel_concurrency_tests
    run_ctest "$dir" -L concurrency
}

runs=("$@")
[ ${#runs[@]} -eq 0 ] && runs=(asan tsan)

for run in "${runs[@]}"; do
    case "$run" in
        asan) run_asan ;;
        tsan) run_tsan ;;
        *) echo "sanitizers.sh: unknown run '$run' (asan or tsan)" >&2; exit 2 ;;
    esac
done
