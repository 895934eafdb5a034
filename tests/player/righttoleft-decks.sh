#!/usr/bin/env bash
# Writes the movies that righttoleft.test.mjs plays: for each right-to-left fixture deck
# those of paired-decks.sh at 960x720 (its native movie, and LibreOffice's own drawing of
# the slide), and the same for the vertical-text deck in vertical/.
#   righttoleft-decks.sh MOVIES_FOLDER LUMIVANE_CONVERT SOURCE_DIR
set -euo pipefail
movies="$1"
convert="$2"
source_dir="$3"
decks="$source_dir/tests/fixtures/decks"
"$(dirname "$0")/paired-decks.sh" "$movies" "$convert" "$source_dir" 960x720 righttoleft
# Vertical text: the .pptx only (see tests/fixtures/decks/README.md).
mkdir -p "$movies/vertical/office"
"$convert" --defaults --quiet --keep-animations --output-dir "$movies/vertical" \
  "$decks/vertical.pptx"
"$convert" --defaults --quiet --quality 100 --size 960x720 --output-dir "$movies/vertical/office" \
  "$decks/vertical.pptx"
