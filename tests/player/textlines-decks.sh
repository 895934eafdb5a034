#!/usr/bin/env bash
# Writes the movies that textlines.test.mjs plays, for the text-lines fixture deck in a
# folder named after its type (odp/, pptx/): lumivane-convert --keep-animations's movie
# (native text), and under office/ the slide-image engine's movie at 1440x1080 and JPEG
# quality 100 (LibreOffice's own drawing of the slide, at the size the native movie is
# shown at).
#   textlines-decks.sh MOVIES_FOLDER LUMIVANE_CONVERT SOURCE_DIR
set -euo pipefail
movies="$1"
convert="$2"
source_dir="$3"
decks="$source_dir/tests/fixtures/decks"
rm -rf "$movies"
for type in odp pptx; do
  mkdir -p "$movies/$type/office"
  "$convert" --defaults --quiet --keep-animations --output-dir "$movies/$type" \
    "$decks/textlines.$type"
  "$convert" --defaults --quiet --quality 100 --size 1440x1080 --output-dir "$movies/$type/office" \
    "$decks/textlines.$type"
done
