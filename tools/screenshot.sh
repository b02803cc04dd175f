#!/usr/bin/env bash
# Starts the built program on a virtual X server with a fresh program folder and saves a
# screenshot of its main window to build/screenshot.png (or the path given).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/build/screenshot.png}
app="$root/build/${VOCITOR_PRESET:-dev}/src/app/vocitor"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
VOCITOR_HOME="$home" xvfb-run -a -s "-screen 0 1024x700x24" bash -c "
    \"$app\" & pid=\$!
    sleep 3
    import -window root \"$out\"
    kill \$pid"
echo "Screenshot: $out"
