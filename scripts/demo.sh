#!/usr/bin/env bash
# Installs what Lumivane needs, builds the command-line converter, and converts the
# bundled example deck (examples/example.pptx) into out/ at this checkout's root.
# Prints where the output is.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${LV_BUILD_DIR:-$root/build}"
out="${LV_DEMO_OUT:-$root/out}"
deck="$root/examples/example.pptx"

bash "$root/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target lumivane-convert

# --defaults: the demonstration does not depend on settings stored by an earlier use.
"$build/tools/lumivane-convert" --defaults --output-dir "$out" "$deck"

echo
echo "Converted $deck"
echo "Output folder: $out"
for file in "$out"/example*; do
  echo "  $(basename "$file")  ($(stat -c %s "$file") bytes)"
done
echo "Open $out/example.htm in a browser with Ruffle (https://ruffle.rs), or play"
echo "$out/example.swf in any SWF player."
