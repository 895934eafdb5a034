#!/usr/bin/env bash
# Writes the movies that convert.test.mjs plays: lumivane-convert run on the fixture
# decks (and, when ../shared/samples exists, a few sample decks) with every navigation
# style and autoplay mode, whole and split, one subfolder per case.
#   convert-decks.sh MOVIES_FOLDER LUMIVANE_CONVERT SOURCE_DIR
set -euo pipefail
movies="$1"
convert="$2"
source_dir="$3"
decks="$source_dir/tests/fixtures/decks"
samples="${LV_SAMPLES_DIR:-$(dirname "$source_dir")/shared/samples}"
rm -rf "$movies"
mkdir -p "$movies"

run() {
  local folder="$1"
  shift
  "$convert" --defaults --quiet --output-dir "$movies/$folder" "$@"
}

run click --navigation click "$decks/fixture.pptx"
run bar --navigation bar "$decks/twelve.pptx"
run autohide --navigation autohide-bar --size 480x360 "$decks/fixture.odp"
run none --navigation none --background 336699 "$decks/fixture.ppt"
run loop --autoplay loop "$decks/fixture.ppt"
run once --autoplay once "$decks/fixture.pptx"
run split --split --navigation bar "$decks/fixture.ppsx"
run split-loop --split --autoplay loop "$decks/fixture.pps"
if [ -d "$samples" ]; then
  run samples --navigation click "$samples/poi-bullets.ppt" "$samples/poi-testPPT.ppsx" \
    "$samples/formatcorpus-ecdl_paris.ppt" "$samples/unstructured-eng_spa_mult.ppt" \
    "$samples/pythonpptx-act-props.pptm" "$samples/poi-54880_chinese.ppt"
  run samples-split --split "$samples/poi-slide_master.ppt"
fi
