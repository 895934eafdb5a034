#!/usr/bin/env bash
# Writes the movies that animated.test.mjs plays: lumivane-convert --keep-animations run
# on the fixture decks (builds, transitions, a slide sound; a 16:9 deck; a slide sound
# with builds; a list built by its first level; transitions that play sounds).
#   animated-decks.sh MOVIES_FOLDER LUMIVANE_CONVERT SOURCE_DIR
set -euo pipefail
movies="$1"
convert="$2"
source_dir="$3"
decks="$source_dir/tests/fixtures/decks"
rm -rf "$movies"
mkdir -p "$movies"
"$convert" --defaults --quiet --keep-animations --output-dir "$movies" \
  "$decks/animated.pptx" "$decks/objectmodel.pptx" "$decks/twelve.pptx" \
  "$decks/sound-builds.pptx" "$decks/objectmodel-media.pptx" \
  "$decks/transition-sounds.pptx" "$decks/transition-sounds.odp"
