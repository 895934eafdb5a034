#!/usr/bin/env bash
# Writes what page.test.mjs plays: lumivane-convert run with --player-page on the fixture
# decks, one output folder per case.
#   page-decks.sh MOVIES_FOLDER LUMIVANE_CONVERT SOURCE_DIR
set -euo pipefail
movies="$1"
convert="$2"
decks="$3/tests/fixtures/decks"
rm -rf "$movies"
mkdir -p "$movies"

run() {
  local folder="$1"
  shift
  "$convert" --defaults --quiet --player-page --output-dir "$movies/$folder" "$@"
}

run whole --navigation click --background 336699 "$decks/fixture.pptx"
run split --split --navigation none "$decks/fixture.odp"
run ends --navigation bar --no-print --blank-end "$decks/fixture.ppt"
