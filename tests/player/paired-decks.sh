#!/usr/bin/env bash
# Writes, for the fixture deck STEM as .odp and as .pptx, in a folder named after its type
# (odp/, pptx/): lumivane-convert --keep-animations's movie (native text), and under
# office/ the slide-image engine's movie at SIZE and JPEG quality 100 (LibreOffice's own
# drawing of the slide, at the size the native movie is shown at).
#   paired-decks.sh MOVIES_FOLDER LUMIVANE_CONVERT SOURCE_DIR SIZE STEM
set -euo pipefail
movies="$1"
convert="$2"
source_dir="$3"
size="$4"
stem="$5"
decks="$source_dir/tests/fixtures/decks"
rm -rf "$movies"
for type in odp pptx; do
  mkdir -p "$movies/$type/office"
  "$convert" --defaults --quiet --keep-animations --output-dir "$movies/$type" \
    "$decks/$stem.$type"
  "$convert" --defaults --quiet --quality 100 --size "$size" --output-dir "$movies/$type/office" \
    "$decks/$stem.$type"
done
