#!/usr/bin/env bash
# Writes what transcript.test.mjs reads: lumivane-convert run with --player-page on the
# transcript fixture decks, by both engines, one output folder per case.
#   transcript-decks.sh MOVIES_FOLDER LUMIVANE_CONVERT SOURCE_DIR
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

run images --transcript visible "$decks/transcript.pptx"
run split --split "$decks/transcript.pptx"
run animated --keep-animations "$decks/transcript.odp"
run hostile --transcript visible "$decks/transcript-hostile.pptx"
run hostile-animated --keep-animations --transcript visible "$decks/transcript-hostile.odp"
