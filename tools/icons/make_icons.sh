#!/usr/bin/env bash
# Rebuilds data/icons/ (PNGs and icons.tsv) from the Adwaita icon theme and our own drawings.
# Run by hand after changing make_icons.cpp; the build only reads the committed files.
# With SHEET=path.png it also writes a contact sheet of every picture (needs ImageMagick's montage).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${ICONS_BUILD_DIR:-${TMPDIR:-/tmp}/vq-make-icons}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
rm -f "$root"/data/icons/*.png
"$build/make_icons" "$root/data/icons" "${ADWAITA_DIR:-/usr/share/icons/Adwaita}"
if [ -n "${SHEET:-}" ]; then
  mapfile -t keys < <(cut -f2 "$root/data/icons/icons.tsv")
  (cd "$root/data/icons" && montage -label '%t' -pointsize 9 -geometry 64x64+8+6 -filter point \
     -background '#f6f5f4' "${keys[@]/%/.png}" "$SHEET")
fi
