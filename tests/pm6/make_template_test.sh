#!/usr/bin/env bash
# The template generator's command line: a design of one's own from its
# options, read back by the cell listing; the large-print design as shipped;
# designs it cannot set refused with a message and no file.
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

status=0
"$make" --columns 60 "$work/wide.PRO" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "rows wider than the page: exit $status"
grep -q "do not fit the page" "$work/err" || fail "no reason given: $(cat "$work/err")"
[ ! -e "$work/wide.PRO" ] || fail "a refused design wrote a file"

status=0
"$make" --columns zero "$work/bad.PRO" 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "a bad option: exit $status"
echo "make_template_test: ok"
