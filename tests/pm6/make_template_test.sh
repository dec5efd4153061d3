#!/usr/bin/env bash
# The template generator's command line: a design of one's own from its
# options, read back by the cell listing; the large-print design as shipped;
# design files, and the command line's --design; designs it cannot set
# refused with a message and no file.
#
#   make_template_test.sh MAKE_PM6_TEMPLATE GLOSSA_ANNOTATE DATA_DIR
set -euo pipefail
make=$1 annotate=$2 data=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "make_template_test: $*" >&2
  exit 1
}

"$make" --columns 10 --rows 5 --pages 2 --font FangSong --size 20 --pinyin-size 8 "$work/own.PRO" ||
  fail "a design of one's own was refused"
summary=$("$annotate" --inspect "$work/own.PRO" | tail -1)
[ "$summary" = "100 cells: 0 filled, 0 empty, 100 placeholders" ] || fail "own design: $summary"

"$make" --large-print "$work/large.PRO"
cmp -s "$work/large.PRO" "$data/RUBETA-LARGE.PRO" || fail "--large-print differs from the shipped file"

# A design file: the shipped 紧凑 gives the shipped template; one of one's
# own, given to the command line, a document the cell listing and pmd2odg
# read, its grids included; a design file's error names its line.
"$make" --design "$data/designs/compact.design" "$work/compact.PRO"
cmp -s "$work/compact.PRO" "$data/RUBETA.PRO" || fail "--design compact.design differs from RUBETA.PRO"
printf 'name = mine\npaper = A5\ncharacter_size = 24\npinyin_size = 10\ncells = 米字格\npinyin_lines = yes\n' \
  >"$work/mine.design"
printf '静夜思\n床前明月光\n' >"$work/poem.txt"
XDG_CACHE_HOME="$work/cache" "$annotate" -q --design "$work/mine.design" "$work/poem.txt" \
  -o "$work/poem.pm6" || fail "--design FILE was refused"
"$annotate" --inspect "$work/poem.pm6" | grep -q "床  chu1ng" || fail "--inspect: no 床 chu1ng"
if command -v pmd2odg >/dev/null; then
  pmd2odg "$work/poem.pm6" "$work/poem.odg" 2>/dev/null || fail "pmd2odg refused the document"
  pmd2odg --stdout "$work/poem.pm6" 2>/dev/null | grep -q "<draw:line " || fail "pmd2odg: no grid lines"
fi
printf 'paper = A4\ncolums = 3\n' >"$work/bad.design"
status=0
"$make" --design "$work/bad.design" "$work/bad-design.PRO" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "a bad design file: exit $status"
grep -q 'line 2 names the unknown key "colums"' "$work/err" || fail "no line named: $(cat "$work/err")"

status=0
"$make" --columns 60 "$work/wide.PRO" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "rows wider than the page: exit $status"
grep -q "do not fit the page" "$work/err" || fail "no reason given: $(cat "$work/err")"
[ ! -e "$work/wide.PRO" ] || fail "a refused design wrote a file"

status=0
"$make" --columns zero "$work/bad.PRO" 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "a bad option: exit $status"
echo "make_template_test: ok"
