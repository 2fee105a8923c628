# Shared by the project's scripts: where the build tree lives and how it is configured.
set -euo pipefail

VANTREL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VANTREL_BUILD_DIR="${VANTREL_BUILD_DIR:-$VANTREL_ROOT/build}"
VANTREL_JOBS="${VANTREL_JOBS:-$(nproc)}"

# Paths inside the checkout are hashed relative to it, so every clone shares the compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$VANTREL_ROOT}"

vantrel_configure() {
    cmake -S "$VANTREL_ROOT" -B "$VANTREL_BUILD_DIR" -DCMAKE_BUILD_TYPE=Release "$@"
}

vantrel_build() {
    cmake --build "$VANTREL_BUILD_DIR" --parallel "$VANTREL_JOBS" "$@"
}
