#!/usr/bin/env bash
# Installs what is missing, builds the plug-ins and the offline renderer, installs the VST3 and
# LV2 bundles for the current user (~/.vst3 and ~/.lv2) and renders the demo clip through the
# processor as a quick check that it runs.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$VANTREL_ROOT/scripts/install-deps.sh"
vantrel_configure
vantrel_build --target VantrelS_All vantrel-render

artefacts="$VANTREL_BUILD_DIR/VantrelS_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.lv2"

# Replace each bundle whole, through a temporary copy, so an interrupted install leaves the old one.
install_bundle() {
    local source="$1" target_dir="$2"
    local name
    name="$(basename "$source")"
    rm -rf "$target_dir/.$name.new"
    cp -R "$source" "$target_dir/.$name.new"
    rm -rf "$target_dir/$name"
    mv "$target_dir/.$name.new" "$target_dir/$name"
    echo "installed $target_dir/$name"
}

install_bundle "$artefacts/VST3/Vantrel S.vst3" "$HOME/.vst3"
install_bundle "$artefacts/LV2/Vantrel S.lv2" "$HOME/.lv2"
echo "standalone: $artefacts/Standalone/Vantrel S"

renderer="$VANTREL_BUILD_DIR/tools/render/vantrel-render"
"$renderer" --demo "$VANTREL_BUILD_DIR/demo.wav"
echo "renderer: $renderer (--help for its options)"
