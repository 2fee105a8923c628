# Shared by the project's scripts: where the build tree lives and how it is configured.
set -euo pipefail

VANTREL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VANTREL_BUILD_DIR="${VANTREL_BUILD_DIR:-$VANTREL_ROOT/build}"
VANTREL_JOBS="${VANTREL_JOBS:-$(nproc)}"

vantrel_configure() {
    cmake -S "$VANTREL_ROOT" -B "$VANTREL_BUILD_DIR" -DCMAKE_BUILD_TYPE=Release "$@"
}

vantrel_build() {
    cmake --build "$VANTREL_BUILD_DIR" --parallel "$VANTREL_JOBS" "$@"
}
