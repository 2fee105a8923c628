#!/usr/bin/env bash
# Builds the Debian package and checks it from outside, never installing it: the files it holds,
# its dependencies, what lintian (Debian's package checker) says of it, and that the VST3 and LV2
# unpacked from it load in the test host and in lv2info.
#   CheckDebianPackage.sh BUILD_DIR HOST_TESTS LV2_URI
set -euo pipefail
build="$1"
host_tests="$2"
uri="$3"

for tool in cpack dpkg-deb dpkg-shlibdeps lintian lv2info; do
    command -v "$tool" > /dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)"; exit 1; }
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" > "$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
deb="$scratch/out/vantrel-s_1.0.0_amd64.deb"
[ -f "$deb" ] || { echo "no $deb:"; ls "$scratch/out"; exit 1; }

listing="$(dpkg-deb -c "$deb")"
for expected in \
    "./usr/lib/vst3/Vantrel S.vst3/Contents/x86_64-linux/Vantrel S.so" \
    "./usr/lib/lv2/Vantrel S.lv2/manifest.ttl" \
    "./usr/bin/vantrel-s" \
    "./usr/bin/vantrel-render" \
    "./usr/share/applications/vantrel-s.desktop" \
    "./usr/share/icons/hicolor/256x256/apps/vantrel-s.png" \
    "./usr/share/man/man1/vantrel-render.1.gz" \
    "./usr/share/vantrel-s/presets/Lead Vocal.v" \
    "./usr/share/doc/vantrel-s/copyright"; do
    grep -qF -- "$expected" <<< "$listing" || { echo "the package lacks $expected"; echo "$listing"; exit 1; }
done

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
grep -q "libc6" <<< "$depends" || { echo "Depends does not come from the binaries' libraries"; exit 1; }

lintian --no-tag-display-limit "$deb" > "$scratch/lintian.log" 2>&1 || true
cat "$scratch/lintian.log"
if grep -q "^E: " "$scratch/lintian.log"; then
    echo "lintian reports errors"
    exit 1
fi

root="$scratch/root"
dpkg -x "$deb" "$root"

VANTREL_HOSTED_VST3="$root/usr/lib/vst3/Vantrel S.vst3" VANTREL_HOSTED_LV2="$root/usr/lib/lv2/Vantrel S.lv2" \
    "$host_tests" --gtest_filter='Bundles/HostedPlugin.*'

LV2_PATH="$root/usr/lib/lv2:/usr/lib/lv2" lv2info "$uri" > "$scratch/lv2info.log"
grep -q "Name:[[:space:]]*Vantrel S" "$scratch/lv2info.log" || { cat "$scratch/lv2info.log"; exit 1; }
echo "the package is sound"
