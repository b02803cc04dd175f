#!/usr/bin/env bash
# Sets up and builds Vocitor, then does its main job on the bundled sample: records data/sample/sample.txt
# to MP3 unattended ("sample.txt /s /q") in a fresh program folder seeded with the sample dictionaries, and
# says where the file is. Works with no display and no sound server.
#
#   bash tools/run.sh                  record the sample
#   bash tools/run.sh --editor [ARGS]  start the editor (ARGS go to the program); any other ARGS do the same
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/setup.sh"
build="$root/build/${VOCITOR_PRESET:-dev}"
app="$build/src/app/vocitor"

if [ "$#" -gt 0 ]; then
    [ "$1" = "--editor" ] && shift
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
        echo "No display found: starting Vocitor on a virtual X server (xvfb-run)."
        exec xvfb-run -a -s "-screen 0 1280x900x24" "$app" "$@"
    fi
    exec "$app" "$@"
fi

# A program folder of its own, made afresh: the sample text, its dictionaries and the settings that
# record to MP3 (lame, 64 kbit/s) with the voice markers and the dictionaries of the Russian voice.
home="$build/sample-run"
rm -rf "$home"
mkdir -p "$home/dic"
cp "$root/data/sample/sample.txt" "$home/"
cp "$root/data/sample/dic/"* "$home/dic/"
cat > "$home/\$.cfg" <<'EOF'
[AudioConverter]
ACNumber=1
BRNumber=4
QNumber=2
[Text]
Multilingva=1
[SpeechEngine]
Dictionary=Russian=sample.rex|sample.dic
EOF

echo "Recording $home/sample.txt to MP3 ..."
status=0
VOCITOR_HOME="$home" QT_QPA_PLATFORM=offscreen VOCITOR_DEFAULTS="$root/data/defaults" \
    "$app" "$home/sample.txt" /s /q || status=$?
if [ "$status" -ne 0 ] || [ ! -s "$home/sample.mp3" ]; then
    echo "Recording failed (exit code $status); see the messages above." >&2
    exit 1
fi
seconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$home/sample.mp3" 2>/dev/null || true)
echo "Recorded: $home/sample.mp3${seconds:+ (${seconds%.*} s of speech)}"
echo "To start the editor instead: bash tools/run.sh --editor"
