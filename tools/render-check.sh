#!/usr/bin/env bash
# Render an annotated document to PNG pages, to look at the pinyin with its
# tone marks.
#
#   tools/render-check.sh [INPUT.txt]       annotate INPUT (default
#                                           data/sample.txt) with
#                                           build/bin/glossa-annotate, render it
#   tools/render-check.sh --document FILE   render FILE (a .pm6, or any
#                                           drawing LibreOffice Draw opens)
#   options: --out DIR        where the PDF and the pages go
#                             (default out/render-check)
#            --annotate PROG  the command line program to annotate with
#                             (default build/bin/glossa-annotate)
#            --script FILE, --template FILE
#                             passed on to the command line program
#            --help           this text
#
# LibreOffice Draw (package libreoffice-draw) converts the document to PDF in a
# home folder of its own, where the Glossa Pinyin font is installed first;
# pdftoppm (poppler-utils) turns the pages into PNG files, whose paths are
# printed at the end. That reader skips every byte from 0x80 on, so the
# Chinese characters do not show; the pinyin must show with tone marks.
# The check fails when the PDF does not use the Glossa Pinyin font.
set -euo pipefail

PROG="render-check.sh"
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

usage() { sed -n '2,23p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; }
fail() {
  echo "$PROG: $*" >&2
  exit 1
}
need() { # program, package
  command -v "$1" >/dev/null 2>&1 || fail "needs $1 (Debian package $2)"
}

input=""
document=""
out_dir="$repo/out/render-check"
annotate="$repo/build/bin/glossa-annotate"
annotate_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help)
      usage
      exit 0
      ;;
    --document | --out | --annotate | --script | --template)
      [ $# -ge 2 ] || fail "$1 needs a value"
      case "$1" in
        --document) document=$2 ;;
        --out) out_dir=$2 ;;
        --annotate) annotate=$2 ;;
        *) annotate_options+=("$1" "$2") ;;
      esac
      shift 2
      ;;
    -*)
      echo "$PROG: unknown option: $1" >&2
      usage >&2
      exit 2
      ;;
    *)
      [ -z "$input" ] || fail "only one input text, please"
      input=$1
      shift
      ;;
  esac
done
[ -z "$input" ] || [ -z "$document" ] || fail "give an input text or --document, not both"
[ -z "$document" ] || [ ${#annotate_options[@]} -eq 0 ] ||
  fail "--script and --template are for annotating, not for --document"

need soffice libreoffice-draw
need pdftoppm poppler-utils
need pdffonts poppler-utils

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -z "$document" ]; then
  input=${input:-$repo/data/sample.txt}
  [ -f "$input" ] || fail "input text not found: $input"
  [ -x "$annotate" ] || fail "the command line program is not built: $annotate (./build.sh build)"
  document="$work/PMOUTPUT.pm6"
  "$annotate" "${annotate_options[@]}" "$input" -o "$document" || fail "annotating $input failed"
  echo "Annotated $input"
fi
[ -f "$document" ] || fail "document not found: $document"

# LibreOffice gets a home, a profile and a font cache of its own, so that
# it finds the font without it being installed for the user, and so that
# it does not collide with a LibreOffice the user has open.
lo_home="$work/home"
mkdir -p "$lo_home"
lo_env=(HOME="$lo_home" XDG_DATA_HOME="$lo_home/.local/share"
  XDG_CACHE_HOME="$lo_home/.cache" XDG_CONFIG_HOME="$lo_home/.config")
env "${lo_env[@]}" "$repo/tools/install-font.sh" >/dev/null ||
  fail "could not install the Glossa Pinyin font for LibreOffice"

mkdir -p "$work/pdf"
if ! env "${lo_env[@]}" timeout 300 soffice -env:UserInstallation="file://$work/profile" \
  --headless --convert-to pdf --outdir "$work/pdf" "$document" >"$work/soffice.log" 2>&1; then
  cat "$work/soffice.log" >&2
  fail "LibreOffice could not convert $document"
fi
pdf=$(find "$work/pdf" -name '*.pdf' | head -n 1)
if [ -z "$pdf" ]; then
  cat "$work/soffice.log" >&2
  fail "LibreOffice wrote no PDF for $document (it could not read the document)"
fi

mkdir -p "$out_dir" || fail "cannot create $out_dir"
out_dir=$(cd "$out_dir" && pwd)
rm -f "$out_dir"/page-*.png
cp "$pdf" "$out_dir/document.pdf"
pdftoppm -png -r 110 "$out_dir/document.pdf" "$out_dir/page" || fail "pdftoppm failed"

echo "Fonts in the PDF:"
pdffonts "$out_dir/document.pdf" | sed 's/^/  /'
echo "Pages:"
find "$out_dir" -name 'page-*.png' | sort | sed 's/^/  /'
if ! pdffonts "$out_dir/document.pdf" | grep -q 'GlossaPinyin'; then
  fail "the PDF does not use the Glossa Pinyin font: the pinyin shows as digits and signs, not as toned vowels"
fi
