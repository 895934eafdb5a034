#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses the installed programs as a user
# would: the converter writes a deck with its player page (the Ruffle copy comes from
# the installed data), the program starts with a deck on its command line, the menu
# entry validates, the manual page reads. Then builds the Debian package and checks
# what it declares.
#   install-test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source_dir="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/lv-install.XXXXXX")"
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log"

for file in bin/lumivane bin/lumivane-convert bin/lumivane-serve bin/lumivane-inspect \
    share/lumivane/ruffle/ruffle.js share/man/man1/lumivane-serve.1 \
    share/lumivane/ruffle/package.json share/applications/lumivane.desktop \
    share/icons/hicolor/scalable/apps/lumivane.svg share/icons/hicolor/48x48/apps/lumivane.png \
    share/icons/hicolor/256x256/apps/lumivane.png share/man/man1/lumivane-convert.1; do
  [ -e "$prefix/$file" ] || fail "cmake --install did not install $file"
done
ls "$prefix"/share/lumivane/ruffle/*.wasm > /dev/null || fail "no Ruffle wasm installed"
desktop-file-validate "$prefix/share/applications/lumivane.desktop" || fail "desktop-file-validate"
grep -q '^MimeType=.*application/vnd.openxmlformats-officedocument.presentationml.presentation;' \
  "$prefix/share/applications/lumivane.desktop" || fail "the menu entry lacks the .pptx type"
# PNG width and height, big-endian after the signature and the IHDR header.
size="$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/48x48/apps/lumivane.png" | tr -s ' ')"
[ "$size" = " 0 0 0 48 0 0 0 48" ] || fail "the 48x48 icon is$size"
grep -q '^\.TH LUMIVANE-CONVERT "1"' "$prefix/share/man/man1/lumivane-convert.1" || fail "manual page header"
grep -q -e 'player\\-page' "$prefix/share/man/man1/lumivane-convert.1" \
  || fail "the manual page does not describe --player-page"
grep -q -e 'max\\-upload\\-mb' "$prefix/share/man/man1/lumivane-serve.1" \
  || fail "the service's manual page does not describe --max-upload-mb"

# A private home, so the user's settings are neither read nor changed.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_HOME="$work/home/.local/share" XDG_STATE_HOME="$work/home/.local/state"
mkdir -p "$HOME"

# The installed converter, away from the build tree: its Ruffle copy comes from the prefix.
out="$work/out"
"$prefix/bin/lumivane-convert" --defaults --quiet --player-page --output-dir "$out" \
  "$source_dir/tests/fixtures/decks/fixture.pptx" || fail "the installed converter failed"
for file in fixture.swf fixture.htm fixture.html ruffle/ruffle.js; do
  [ -f "$out/$file" ] || fail "the installed converter did not write $file"
done
cmp -s "$out/ruffle/ruffle.js" "$prefix/share/lumivane/ruffle/ruffle.js" || fail "Ruffle copy differs"

# The installed inspector reads the object model through the installed reader component
# inside the office; without it, it would fall back to remote calls and say so.
"$prefix/bin/lumivane-inspect" "$source_dir/tests/fixtures/decks/objectmodel.pptx" \
  > "$work/inspect.json" 2> "$work/inspect.log" || { cat "$work/inspect.log" >&2; fail "lumivane-inspect"; }
grep -q '"Slides"' "$work/inspect.json" || fail "lumivane-inspect wrote no slides"
if grep -qi "remote calls" "$work/inspect.log" "$work/inspect.json"; then
  cat "$work/inspect.log" >&2; fail "the installed reader component was not used"
fi

# The installed program starts (offscreen) with a deck on its command line and keeps running.
QT_QPA_PLATFORM=offscreen "$prefix/bin/lumivane" "$source_dir/tests/fixtures/decks/fixture.pptx" \
  > "$work/program.log" 2>&1 &
program_pid=$!
sleep 3
kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.log" >&2; fail "the installed program did not stay up"; }
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""

# The Debian package and its dependencies.
(cd "$build" && cpack -G DEB -B "$work/package" > "$work/cpack.log" 2>&1) \
  || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb="$(ls "$work"/package/*.deb)"
info="$(dpkg-deb --info "$deb")"
echo "$info"
depends="$(echo "$info" | sed -n 's/^ Depends: //p')"
for needed in "libreoffice-impress-nogui | libreoffice-impress" libqt6widgets6 libpoppler-glib8 \
    libjpeg62-turbo libqpdf29 libuno-cppu3; do
  case "$depends" in *"$needed"*) ;; *) fail "the package does not depend on $needed";; esac
done
contents="$(dpkg-deb --contents "$deb")"
for file in ./usr/bin/lumivane ./usr/bin/lumivane-convert ./usr/bin/lumivane-serve \
    ./usr/bin/lumivane-inspect ./usr/share/lumivane/ruffle/ruffle.js \
    ./usr/share/man/man1/lumivane-serve.1 \
    ./usr/share/applications/lumivane.desktop ./usr/share/man/man1/lumivane-convert.1; do
  grep -q " $file" <<< "$contents" || fail "the package lacks $file"
done
grep -q '/lumivane/lumivane-reader.component$' <<< "$contents" || fail "the package lacks the reader component"
echo "$info" | grep -q '^ Description: Converts presentations' || fail "package description"
echo "$info" | grep -q ';' && fail "a CMake list leaked into the package's control fields"
echo "install test passed"
