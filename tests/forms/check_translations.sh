#!/usr/bin/env bash
# Every text the window sources mark for translation has its translation in
# each .ts file: lupdate brings a copy of the file up to the sources (as the
# update_translations target would), and lrelease then finds no text left
# untranslated or unfinished.
#
#   check_translations.sh LUPDATE LRELEASE PROJECT.cmake GENERATOR.cmake TS...
set -euo pipefail
lupdate=$1 lrelease=$2 project=$3 generator=$4
shift 4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake -DIN_FILE="$project" -DOUT_FILE="$scratch/project.json" -P "$generator"
status=0
for ts in "$@"; do
  copy="$scratch/$(basename "$ts")"
  cp "$ts" "$copy"
  "$lupdate" -project "$scratch/project.json" -locations none -ts "$copy" >/dev/null
  report=$("$lrelease" "$copy" -qm "$scratch/out.qm")
  if ! grep -q ' and 0 unfinished' <<<"$report" || grep -qi 'untranslated' <<<"$report"; then
    echo "$(basename "$ts"): texts without a translation:"
    echo "$report"
    status=1
  fi
done
exit $status
