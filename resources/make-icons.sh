#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Regenerates icon.png (32 x 32, at most 16 colours, transparent) and
# icon.ico (16, 32 and 48 px) from icon.svg.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert.
set -euo pipefail

cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"

for tool in rsvg-convert convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "make-icons.sh: '$tool' not found (install librsvg2-bin and imagemagick)" >&2
        exit 1
    fi
done

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

for size in 16 32 48; do
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "$tmp/raw-$size.png" icon.svg
    # Reduce to at most 16 colours while keeping the alpha channel.
    convert "$tmp/raw-$size.png" -alpha on -background none \
        -dither None -colors 16 "PNG8:$tmp/icon-$size.png"
done

cp "$tmp/icon-32.png" icon.png
convert "$tmp/icon-16.png" "$tmp/icon-32.png" "$tmp/icon-48.png" icon.ico

echo "wrote $(pwd)/icon.png and $(pwd)/icon.ico"
