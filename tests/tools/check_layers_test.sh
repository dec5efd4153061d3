#!/usr/bin/env bash
# tools/check_layers.py on a small tree of its own: an include that points
# down passes; one that points up, or Qt in a plain layer, fails and is named
# by file and line.
set -euo pipefail
checker=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
git init -q .
mkdir -p base engine forms
printf '#pragma once\n' > base/status.h
printf '#include "base/status.h"\n#include <string>\n' > engine/script.cpp
printf '#include "engine/script.h"\n#include <QWidget>\n' > forms/main_window.cpp
git add -A
python3 "$checker" . > out.txt || { cat out.txt; echo "a tree whose includes point down failed"; exit 1; }

printf '#include "base/status.h"\n\n#include "forms/main_window.h"\n' > engine/script.cpp
printf '#include <QString>\n' > base/status.h
if python3 "$checker" . > out.txt; then echo "an include that points up passed"; exit 1; fi
grep -q '^engine/script.cpp:3: includes "forms/main_window.h" of forms/' out.txt ||
  { cat out.txt; echo "the upward include is not named by file and line"; exit 1; }
grep -q '^base/status.h:1: includes <QString>' out.txt ||
  { cat out.txt; echo "Qt in a plain layer is not named"; exit 1; }
echo "check_layers: 3 cases passed"
