#!/usr/bin/env bash
# Writes the movies that righttoleft.test.mjs plays, for each right-to-left fixture deck
# in a folder named after its type (odp/, pptx/), and for the vertical-text deck in
# vertical/: lumivane-convert --keep-animations's
# movie (native text), and under office/ the slide-image engine's movie at 960x720 and
# JPEG quality 100 (LibreOffice's own drawing of the slide, at the size the native movie
# is shown at).
#   righttoleft-decks.sh MOVIES_FOLDER LUMIVANE_CONVERT SOURCE_DIR
set -euo pipefail
movies="$1"
convert="$2"
source_dir="$3"
decks="$source_dir/tests/fixtures/decks"
rm -rf "$movies"
for type in odp pptx; do
  mkdir -p "$movies/$type/office"
  "$convert" --defaults --quiet --keep-animations --output-dir "$movies/$type" \
    "$decks/righttoleft.$type"
  "$convert" --defaults --quiet --quality 100 --size 960x720 --output-dir "$movies/$type/office" \
    "$decks/righttoleft.$type"
done
# Vertical text: the .pptx only (see tests/fixtures/decks/README.md).
mkdir -p "$movies/vertical/office"
"$convert" --defaults --quiet --keep-animations --output-dir "$movies/vertical" \
  "$decks/vertical.pptx"
"$convert" --defaults --quiet --quality 100 --size 960x720 --output-dir "$movies/vertical/office" \
  "$decks/vertical.pptx"
