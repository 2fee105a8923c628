#!/usr/bin/env bash
# The standalone application plays through JACK: a JACK server with its dummy driver runs, the
# application starts with JACK chosen as its audio system, and its ports must show up in the
# server. Exits 77 (skipped) where no JACK server can start here.
#   StandaloneOnJack.sh STANDALONE
set -u
standalone="$1"

if ! command -v jackd > /dev/null || ! command -v jack_lsp > /dev/null; then
    echo "skipped: jackd and jack_lsp (Debian's jackd2) are not installed"
    exit 77
fi

scratch="$(mktemp -d)"
server="vantrel-test-$$"
export JACK_DEFAULT_SERVER="$server"
export HOME="$scratch"
export JACK_NO_AUDIO_RESERVATION=1

cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2> /dev/null
    [ -n "${jack:-}" ] && kill "$jack" 2> /dev/null
    wait 2> /dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

jackd --no-realtime -n "$server" -d dummy -r 48000 -p 256 > "$scratch/jackd.log" 2>&1 &
jack=$!

for _ in $(seq 50); do
    jack_lsp > /dev/null 2>&1 && break
    sleep 0.1
done

if ! jack_lsp > /dev/null 2>&1; then
    echo "skipped: no JACK server could start here:"
    cat "$scratch/jackd.log"
    exit 77
fi

# The application's own settings: JACK as the audio system, connected to the server's "system"
# ports (JACK names its devices after the clients they connect to).
mkdir -p "$HOME/.config"
cat > "$HOME/.config/Vantrel S.settings" << 'SETTINGS'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"/>
  </VALUE>
</PROPERTIES>
SETTINGS

"$standalone" > "$scratch/app.log" 2>&1 &
app=$!

for _ in $(seq 100); do
    if jack_lsp 2> /dev/null | grep -q "Vantrel S"; then
        echo "the standalone registered with JACK:"
        jack_lsp | grep "Vantrel S"
        exit 0
    fi

    if ! kill -0 "$app" 2> /dev/null; then
        echo "the standalone ended without registering with JACK:"
        cat "$scratch/app.log"
        exit 1
    fi

    sleep 0.1
done

echo "the standalone did not register with JACK within 10 s; its ports:"
jack_lsp
cat "$scratch/app.log"
exit 1
