#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite under a virtual display.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$VANTREL_ROOT/scripts/install-deps.sh"
vantrel_configure
vantrel_build

(cd "$VANTREL_BUILD_DIR" && xvfb-run -a -s "-screen 0 1440x900x24" \
    ctest --output-on-failure --no-tests=error --timeout 600 -j "$VANTREL_JOBS")

# The same suite built against JUCE 8.0.12, when its source archive is at hand.
"$VANTREL_ROOT/scripts/test-juce8.sh"

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets for a
# short while, and the concurrency test under ThreadSanitizer.
"$VANTREL_ROOT/scripts/sanitizers.sh"
