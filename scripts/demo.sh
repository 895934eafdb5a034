#!/usr/bin/env bash
# Installs what Lumivane needs, builds it, and converts the bundled example deck into
# out/ beside this checkout's root. Prints where the output is.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${LV_BUILD_DIR:-$root/build}"
bash "$root/scripts/install-deps.sh"
LV_BUILD_DIR="$build" bash "$root/scripts/build.sh"
out="$root/out"
mkdir -p "$out"
if [ -x "$build/tools/lumivane-convert" ] && [ -f "$root/examples/example.pptx" ]; then
  "$build/tools/lumivane-convert" --defaults --output-dir "$out" "$root/examples/example.pptx"
  echo "Converted examples/example.pptx: see $out/example.swf and $out/example.htm"
else
  "$build/tools/lumivane-demo" "$out/demo.swf"
  echo "Wrote a demonstration movie: $out/demo.swf"
fi
