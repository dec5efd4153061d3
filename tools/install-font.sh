#!/usr/bin/env bash
# Install the Glossa Pinyin font for the current user.
#
#   tools/install-font.sh               install (or update) the font
#   tools/install-font.sh --if-missing  install only when fontconfig does not
#                                       know the family "Glossa Pinyin" yet
#   tools/install-font.sh --help        this text
#
# The font goes to ${XDG_DATA_HOME:-$HOME/.local/share}/fonts/GlossaPinyin.ttf;
# fc-cache then refreshes that folder when fontconfig is installed.
set -euo pipefail

FAMILY="Glossa Pinyin"
FONT_NAME="GlossaPinyin.ttf"
FONT_FILE="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/data/fonts/$FONT_NAME"
PROG="install-font.sh"

usage() { sed -n '2,10p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; }
fail() {
  echo "$PROG: $*" >&2
  exit 1
}

if_missing=0
for arg in "$@"; do
  case "$arg" in
    --if-missing) if_missing=1 ;;
    -h | --help)
      usage
      exit 0
      ;;
    *)
      echo "$PROG: unknown argument: $arg" >&2
      usage >&2
      exit 2
      ;;
  esac
done

have() { command -v "$1" >/dev/null 2>&1; }
family_known() { have fc-list && fc-list -q "$FAMILY"; }

[ -f "$FONT_FILE" ] ||
  fail "font file not found: $FONT_FILE (regenerate it with tools/font/make_glossa_pinyin.py)"

if [ -n "${XDG_DATA_HOME:-}" ]; then
  [[ "$XDG_DATA_HOME" == /* ]] || fail "XDG_DATA_HOME must be an absolute path, not $XDG_DATA_HOME"
  data_home="$XDG_DATA_HOME"
elif [ -n "${HOME:-}" ]; then
  data_home="$HOME/.local/share"
else
  fail "neither XDG_DATA_HOME nor HOME is set: no user font folder to install into"
fi
dest_dir="$data_home/fonts"
dest="$dest_dir/$FONT_NAME"

if [ "$if_missing" -eq 1 ]; then
  family_known && exit 0
  # Without fontconfig the only test left is the file itself.
  if ! have fc-list && cmp -s "$FONT_FILE" "$dest"; then
    exit 0
  fi
fi

mkdir -p "$dest_dir" 2>/dev/null || fail "cannot create the font folder $dest_dir"
if cmp -s "$FONT_FILE" "$dest"; then
  echo "$FAMILY is already installed at $dest"
else
  # Copy beside the target and rename, so no reader ever sees half a font.
  tmp=$(mktemp "$dest_dir/.$FONT_NAME.XXXXXX") || fail "cannot write into $dest_dir"
  trap 'rm -f "$tmp"' EXIT
  cp "$FONT_FILE" "$tmp" || fail "cannot write $tmp"
  chmod 644 "$tmp"
  mv -f "$tmp" "$dest" || fail "cannot replace $dest"
  trap - EXIT
  echo "Installed $FAMILY at $dest"
fi

if have fc-cache; then
  fc-cache -f "$dest_dir" >/dev/null 2>&1 || fail "fc-cache could not refresh $dest_dir"
fi
if have fc-list && ! family_known; then
  fail "$dest is in place, but fontconfig does not list \"$FAMILY\" (is $dest_dir in its font path?)"
fi
exit 0
