#!/usr/bin/env bash
# Makes the metafile test data once: drawing.fodg through LibreOffice and drawing.svg through
# Inkscape, each to EMF and WMF, and the other program's rendering of the files as reference PNGs
# (LibreOffice 7.4 leaves most shapes of its own EMF out when it reads it back).
# text.fodg becomes libreoffice-text.wmf and .emf, with LibreOffice's own rendering of the WMF.
# form.fodg becomes form.emf, the playback benchmark's office-suite file.
# Needs libreoffice-draw and inkscape (not needed by the tests, which use the committed files).
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"  # a fresh LibreOffice profile
mkdir -p "$HOME"

for kind in emf wmf; do
  soffice --headless --convert-to "$kind" --outdir "$work" drawing.fodg >/dev/null
  mv "$work/drawing.$kind" "libreoffice.$kind"
  soffice --headless --convert-to "$kind" --outdir "$work" text.fodg >/dev/null
  mv "$work/text.$kind" "libreoffice-text.$kind"
  inkscape drawing.svg --export-type="$kind" --export-filename="inkscape.$kind" 2>/dev/null
done

# The playback benchmark's form.
soffice --headless --convert-to emf --outdir "$work" form.fodg >/dev/null
mv "$work/form.emf" form.emf

# LibreOffice's renderings: Inkscape's files, and its own text file (each picture centred on
# an A4 page at 96 dpi).
for file in inkscape.emf inkscape.wmf libreoffice-text.wmf; do
  soffice --headless --convert-to png --outdir "$work" "$file" >/dev/null
  mv "$work/${file%.*}.png" "$file.png"
done
# Inkscape reads the Shift-JIS text of a WMF file as Latin-1: LibreOffice's WMF file, the same
# drawing as its EMF file, is compared with the EMF file's rendering.
inkscape libreoffice.emf --export-type=png --export-dpi=96 --export-background=white \
  --export-filename=libreoffice.emf.png 2>/dev/null
ls -l libreoffice*.* inkscape.*
