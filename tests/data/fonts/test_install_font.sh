#!/usr/bin/env bash
# Runs tools/install-font.sh in a home folder of its own and checks where the
# font lands, that --if-missing leaves a known family alone, and that errors
# are reported as errors without leaving files behind.
#
# Usage: test_install_font.sh REPO_ROOT
set -uo pipefail

repo=$(cd "$1" && pwd)
script="$repo/tools/install-font.sh"
font="$repo/data/fonts/GlossaPinyin.ttf"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
check() { # description, then a command that must succeed
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what"
    failures=$((failures + 1))
  fi
}

# Every run sees only the temporary home: fontconfig reads the user font
# folder and keeps its cache under these variables.
in_home() { # home, then a command to run with it
  local home=$1
  shift
  local vars=(HOME="$home" XDG_CACHE_HOME="$home/.cache" XDG_CONFIG_HOME="$home/.config")
  [ -n "$DATA_HOME" ] && vars+=(XDG_DATA_HOME="$DATA_HOME")
  env -u XDG_DATA_HOME "${vars[@]}" "$@"
}
run() { # home, then the script's arguments; output in $work/out, status in $status
  local home=$1
  shift
  in_home "$home" "$script" "$@" >"$work/out" 2>&1
  status=$?
}
fontconfig_knows() { in_home "$1" fc-list -q "Glossa Pinyin"; }
silent_success() { [ "$status" -eq 0 ] && [ ! -s "$work/out" ]; }
has_fontconfig() { command -v fc-list >/dev/null && command -v fc-cache >/dev/null; }
no_leftovers() { [ -z "$(find "$1" -name '.GlossaPinyin.ttf.*')" ]; }

home="$work/home"
mkdir -p "$home"
DATA_HOME=""
if has_fontconfig && fontconfig_knows "$home"; then
  echo "Glossa Pinyin is installed system-wide here; the user install cannot be tested."
  exit 77
fi

# A fresh home: --if-missing installs into ~/.local/share/fonts.
run "$home" --if-missing
installed="$home/.local/share/fonts/GlossaPinyin.ttf"
check "--if-missing installs when the family is unknown" [ "$status" -eq 0 ]
check "the font lands in the user font folder unchanged" cmp -s "$font" "$installed"
check "it says where it put the font" grep -q "$installed" "$work/out"
if has_fontconfig; then
  check "fontconfig lists the family afterwards" fontconfig_knows "$home"
fi
check "no temporary file is left" no_leftovers "$home"

# Known family: --if-missing does nothing (the file is not even replaced).
if has_fontconfig; then
  inode=$(stat -c %i "$installed")
  run "$home" --if-missing
  check "--if-missing is silent when the family is known" silent_success
  check "--if-missing leaves the installed file alone" [ "$(stat -c %i "$installed")" = "$inode" ]
fi
printf 'outdated' >"$installed"
run "$home"
check "a plain run replaces an outdated copy" cmp -s "$font" "$installed"

# XDG_DATA_HOME decides the folder when set.
DATA_HOME="$work/data-home"
run "$home" --if-missing
check "XDG_DATA_HOME is honoured" cmp -s "$font" "$DATA_HOME/fonts/GlossaPinyin.ttf"

# Errors: a message, a non-zero status, nothing written.
printf 'a file, not a folder' >"$work/blocker"
DATA_HOME="$work/blocker"
run "$home"
check "an unusable font folder is an error" [ "$status" -eq 1 ]
check "the error names the folder" grep -q "$work/blocker/fonts" "$work/out"
DATA_HOME="relative/data"
run "$home"
check "a relative XDG_DATA_HOME is an error" [ "$status" -eq 1 ]
check "... and nothing is created for it" [ ! -e relative ]
DATA_HOME=""
run "$home" --bogus
check "an unknown argument is a usage error" [ "$status" -eq 2 ]
run "$home" --help
check "--help prints the usage" grep -q -- "--if-missing" "$work/out"

# Without the font file (a checkout that lost it) the script says so.
mkdir -p "$work/bare/tools"
cp "$script" "$work/bare/tools/"
script="$work/bare/tools/install-font.sh"
run "$home"
check "a missing font file is an error" [ "$status" -eq 1 ]
check "the error names the missing file" grep -q "data/fonts/GlossaPinyin.ttf" "$work/out"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
