#!/usr/bin/env bash
# The installed programs: `cmake --install` into a temporary prefix, a copy of
# that prefix made read-only, and the installed command line annotating the
# shipped sample from the copy, for a user whose home is fresh. Nothing may
# be written into the prefix; the document must be whole.
#
#   tests/cmake/install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cp -a "$work/prefix" "$work/ro"
chmod -R a-w "$work/ro"
ro=$work/ro
before=$(cd "$ro" && find . -printf '%p %s %T@\n' | sort)

for f in bin/glossa-annotate share/glossa/RUBETA.DAT share/glossa/RUBETA-CITATION.DAT \
         share/glossa/RUBETA-CLASSICAL.DAT share/glossa/RUBETA.PRO share/glossa/RUBETA-LARGE.PRO \
         share/glossa/readme.rtf \
         share/glossa/sample.txt share/glossa/sysset.dat share/glossa/face.gif \
         share/glossa/fonts/GlossaPinyin.ttf share/fonts/truetype/glossa/GlossaPinyin.ttf; do
  [ -f "$ro/$f" ] || fail "missing $f"
done
if [ -f "$build/bin/glossa" ]; then
  for f in bin/glossa share/applications/glossa.desktop share/icons/hicolor/64x64/apps/glossa.png; do
    [ -f "$ro/$f" ] || fail "missing $f"
  done
fi

home=$work/home
out=$work/out
mkdir -p "$home" "$out"
as_user() { env -i PATH=/usr/bin:/bin HOME="$home" "$@"; }

as_user "$ro/bin/glossa-annotate" "$ro/share/glossa/sample.txt" -o "$out/sample.pm6" >"$work/log" 2>&1 ||
  { cat "$work/log" >&2; fail "the installed command line failed"; }
[ "$(stat -c %s "$out/sample.pm6")" = "$(stat -c %s "$ro/share/glossa/RUBETA.PRO")" ] ||
  fail "the document is not as long as the template"
listing=$(as_user "$ro/bin/glossa-annotate" --inspect "$out/sample.pm6")
filled=$(sed -n 's/.*cells: \([0-9]*\) filled.*/\1/p' <<<"$listing")
[ "${filled:-0}" -gt 0 ] || fail "no cell filled: $(tail -n 1 <<<"$listing")"
# The same document as the build tree's program makes of the same text.
as_user "$build/bin/glossa-annotate" -q "$ro/share/glossa/sample.txt" -o "$out/reference.pm6"
cmp -s "$out/sample.pm6" "$out/reference.pm6" || fail "the installed program wrote another document"
# The PDF export, through the module installed in the prefix's lib/glossa.
as_user "$ro/bin/glossa-annotate" -q --render "$out/sample.pm6" --pdf "$out/sample.pdf" >"$work/log" 2>&1 ||
  { cat "$work/log" >&2; fail "the installed command line wrote no PDF"; }
[ "$(head -c 5 "$out/sample.pdf")" = "%PDF-" ] || fail "the PDF export is no PDF"

# The user's edited copy of the script, in their data folder, comes first.
mkdir -p "$home/.local/share/glossa"
printf 'edited\r\n[Found]\r\nA\r\n-\r\n[F]\xba\xba[C]han4[HK]\r\n' >"$home/.local/share/glossa/RUBETA.DAT"
markup=$(printf 'A' | as_user "$ro/bin/glossa-annotate" --markup)
[ "$markup" = "$(printf '[F]\xe6\xb1\x89[C]han4[HK]')" ] || fail "the user's script was not used: $markup"

after=$(cd "$ro" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "something was written into the installed prefix"
echo "install test: passed (${filled} cells filled)"
