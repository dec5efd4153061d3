#!/usr/bin/env bash
# Takes screenshots of every window (the splash window, the main window with a
# short Chinese text in the box, the settings dialog, the folder chooser, the
# help window and the About window) and of the whole screen once the program
# has started, under a virtual X display, and prints their paths.
#
#   tools/screenshot.sh [BUILD_DIR] [OUT_DIR]    defaults: build, build/screenshots
#
# The windows speak the language of the locale, as the program does:
# LANG=en_US.UTF-8 tools/screenshot.sh shows the English, any other locale
# the Chinese.
#
# Needs the Debian packages xvfb and, for the whole-screen shot, imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-$build/screenshots}

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target glossa glossa_screenshot >/dev/null
mkdir -p "$out"
out=$(cd "$out" && pwd)

# The windows drawn by the program itself, on a real X server.
xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" "$build/bin/glossa_screenshot" "$out"

# The program as started by a user: the whole screen once the main window is up.
if command -v import >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" bash -c '
    "$1" & pid=$!
    sleep 3
    import -window root "$2"
    kill "$pid"' _ "$build/bin/glossa" "$out/screen.png"
  echo "$out/screen.png"
fi
