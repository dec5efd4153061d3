#!/usr/bin/env bash
# One script for the whole set-up on a Debian 12 machine.
#
#   ./build.sh run    install what is missing, build, start Glossa: the window
#                     where a display exists, otherwise the command line on
#                     data/sample.txt
#   ./build.sh test   install what is missing, build, run every test: the
#                     suite, the suite again under AddressSanitizer and
#                     UndefinedBehaviorSanitizer, and a short fuzzing run
#   ./build.sh build  install what is missing and build only
#   ./build.sh layers check that every include points down the layers
#                     (tools/check_layers.py), naming each one that does not
#   ./build.sh web    install what is missing, build the web page into
#                     build-web/, a static site (serve it with
#                     node tests/web/serve.mjs build-web 8000)
#   ./build.sh fuzz [NAME [CORPUS]]
#                     run the fuzz targets whose name contains NAME (all by
#                     default) for GLOSSA_FUZZ_SECONDS each (20), keeping new
#                     inputs in CORPUS/<target> when a folder is given
#
# The Debian packages needed are listed in tools/deps/*.txt.
set -euo pipefail
cd "$(dirname "$0")"

# The parallel jobs of every build and test step: $JOBS where it is set (a
# shared machine), else every core.
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
FUZZ_SECONDS=${GLOSSA_FUZZ_SECONDS:-20}

install_deps() {
  local wanted missing=()
  wanted=$(grep -hv '^\s*#' tools/deps/*.txt | awk 'NF {print $1}' | sort -u)
  for pkg in $wanted; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_default() {
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$JOBS"
}

# The web page: the module (emscripten) and the static site in build-web/.
# em++ runs its helpers with the node on PATH, which finds Debian's node
# modules (acorn) only through NODE_PATH when it is not Debian's own node.
build_web() {
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$JOBS"
}

PASSED=0

# Runs ctest with the given arguments and adds its passed tests to PASSED.
run_ctest() {
  local log
  log=$(mktemp)
  ctest "$@" -j "$JOBS" | tee "$log"
  local total
  total=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log")
  rm -f "$log"
  PASSED=$((PASSED + ${total:-0}))
}

# Every include must point down the layers.
check_layers() {
  echo "== layers"
  python3 tools/check_layers.py .
  PASSED=$((PASSED + 1))
}

# Every C++ source of ours must be as .clang-format lays it out.
check_format() {
  echo "== clang-format"
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
  PASSED=$((PASSED + 1))
}

# The committed inputs a fuzz target starts from: its folder under
# tests/fuzz/seeds and the fixtures of the reader it drives.
fuzz_seeds() {
  local name=${1#fuzz_}
  [ -d "tests/fuzz/seeds/$name" ] && echo "tests/fuzz/seeds/$name"
  case "$name" in
    pm6_reader) [ -d tests/pm6/seeds ] && echo tests/pm6/seeds ;;
    rtf_reader) echo tests/rtf/fixtures ;;
  esac
  return 0
}

# The options of a target beyond the common ones. The readers of whole
# documents get inputs up to 1 MiB, where paths that grew with the square of
# the input once took minutes, and an input that takes 10 s counts as a hang.
fuzz_options() {
  case "${1#fuzz_}" in
    pm6_reader | rtf_reader) echo "-max_len=1048576 -timeout=10" ;;
  esac
  return 0
}

# Runs every fuzz target whose name contains $1 (all when empty) for
# FUZZ_SECONDS each. With a corpus folder ($2), new inputs stay there
# between runs (one folder a target); otherwise in a scratch folder that is
# removed. The committed seeds are only read.
run_fuzz() {
  local filter=${1:-} keep=${2:-}
  echo "== fuzzing, ${FUZZ_SECONDS} s a target"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$JOBS"
  local target name corpus
  for target in build-fuzz/tests/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    [[ $name == *"$filter"* ]] || continue
    if [ -n "$keep" ]; then
      corpus="$keep/$name"
      mkdir -p "$corpus"
    else
      corpus=$(mktemp -d)
    fi
    echo "-- $name"
    # shellcheck disable=SC2046
    "$target" -max_total_time="$FUZZ_SECONDS" -print_final_stats=0 $(fuzz_options "$name") \
      "$corpus" $(fuzz_seeds "$name") 2>&1 | tail -n 2
    [ -n "$keep" ] || rm -rf "$corpus"
    PASSED=$((PASSED + 1))
  done
}

# The web page in headless chromium (tests/web/), held to the command line
# just built. Skipped with a message where emscripten or chromium is
# missing. playwright-core comes from npm as tests/web/package-lock.json pins
# it, without its install scripts (no browser is downloaded).
run_web_tests() {
  echo "== the web page in headless chromium"
  if ! command -v em++ >/dev/null; then
    echo "SKIPPED the web page's tests: no emscripten (em++)"
    return 0
  fi
  if [ ! -x /usr/bin/chromium ]; then
    echo "SKIPPED the web page's tests: no /usr/bin/chromium"
    return 0
  fi
  # Debian's node comes without npm; a node that brings its own conflicts
  # with Debian's npm package, so npm is installed only where none is on PATH.
  if ! command -v npm >/dev/null; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends npm
  fi
  build_web
  (cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  local log
  log=$(mktemp)
  node --test --test-reporter=spec tests/web/web_test.mjs | tee "$log"
  local passed
  passed=$(sed -n 's/^ℹ pass \([0-9]*\)$/\1/p' "$log")
  rm -f "$log"
  PASSED=$((PASSED + ${passed:-0}))
}

run_tests() {
  check_layers
  check_format
  build_default
  run_ctest --preset default
  run_web_tests

  echo "== engine and command line under ASan and UBSan"
  cmake --preset sanitize >/dev/null
  cmake --build --preset sanitize -j "$JOBS"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan_suppressions.txt" run_ctest --preset sanitize

  run_fuzz
  echo "All tests passed."
  echo "tests: $PASSED passed, 0 failed"
}

run_main() {
  build_default
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/bin/glossa ]; then
    [ -x tools/install-font.sh ] && tools/install-font.sh --if-missing || true
    exec build/bin/glossa
  fi
  echo "No display: annotating data/sample.txt with the command line."
  build/bin/glossa-annotate data/sample.txt -o PMOUTPUT.pm6
  build/bin/glossa-annotate --inspect PMOUTPUT.pm6
}

if [ "${1:-}" = layers ]; then
  exec python3 tools/check_layers.py .
fi
install_deps
case "${1:-}" in
  run) run_main ;;
  test) run_tests ;;
  build) build_default ;;
  web)
    build_web
    echo "The site is in build-web/; serve it with: node tests/web/serve.mjs build-web 8000"
    ;;
  fuzz) run_fuzz "${2:-}" "${3:-}" ;;
  *) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 2 ;;
esac
