#!/usr/bin/env bash
# Builds the project and its tests against JUCE 8.0.12 in a tree of its own, build-juce8/, and runs
# the whole suite there. The JUCE source comes from the archive beside the project
# (../shared/juce-8.0.12.tar.gz, or VANTREL_JUCE8_ARCHIVE), unpacked into that tree; without the
# archive there is nothing to do.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

archive="${VANTREL_JUCE8_ARCHIVE:-$VANTREL_ROOT/../shared/juce-8.0.12.tar.gz}"
dir="${VANTREL_JUCE8_BUILD_DIR:-$VANTREL_ROOT/build-juce8}"

if [ ! -f "$archive" ]; then
    echo "test-juce8: no JUCE 8 archive at $archive; skipping the JUCE 8 build"
    exit 0
fi

# Unpacked once per archive: the stamp names the archive's checksum.
juce_dir="$dir/juce-8.0.12"
stamp="$juce_dir/.unpacked-from"
checksum="$(sha256sum "$archive" | cut -d' ' -f1)"

if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$checksum" ]; then
    rm -rf "$juce_dir" "$dir/.unpack"
    mkdir -p "$dir/.unpack"
    tar -xzf "$archive" -C "$dir/.unpack"
    mv "$dir/.unpack"/* "$juce_dir"
    rmdir "$dir/.unpack"
    echo "$checksum" > "$stamp"
fi

if [ ! -f "$juce_dir/CMakeLists.txt" ]; then
    echo "test-juce8: $archive does not hold a JUCE source tree" >&2
    exit 1
fi

VANTREL_BUILD_DIR="$dir" vantrel_configure -DVANTREL_JUCE_DIR="$juce_dir" -DVANTREL_BUILD_BENCHMARKS=OFF
VANTREL_BUILD_DIR="$dir" vantrel_build

(cd "$dir" && xvfb-run -a -s "-screen 0 1440x900x24" \
    ctest --output-on-failure --no-tests=error --timeout 600 -j "$VANTREL_JOBS")
