#!/usr/bin/env bash
# Installs every Debian and npm package that building, running and testing Lumivane
# needs. Safe to run again; never asks questions.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sudo=""
if [ "$(id -u)" != 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
missing=$(dpkg-query -W -f='${Package} ${Status}\n' $(cat "$root/.ci/packages.txt") 2>/dev/null \
  | awk '$4 != "installed" {print $1}' || true)
# dpkg-query prints nothing for packages it has never heard of: compare the counts.
known=$(dpkg-query -W -f='${Package}\n' $(cat "$root/.ci/packages.txt") 2>/dev/null | wc -l || true)
if [ -n "$missing" ] || [ "$known" -lt "$(wc -l < "$root/.ci/packages.txt")" ]; then
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends $(cat "$root/.ci/packages.txt")
fi
# Node.js and npm: the machine usually has them; Debian's packages otherwise.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  $sudo apt-get install -y -q --no-install-recommends nodejs npm
fi
# The player tests' npm packages, installed again only when the lock file changed.
player="$root/tests/player"
if [ -f "$player/package-lock.json" ]; then
  want=$(sha256sum "$player/package-lock.json" | cut -d' ' -f1)
  have=$(cat "$player/node_modules/.lumivane-lock" 2>/dev/null || true)
  if [ "$want" != "$have" ]; then
    (cd "$player" && npm ci --no-audit --no-fund --loglevel=error)
    echo "$want" > "$player/node_modules/.lumivane-lock"
  fi
fi
