#!/bin/bash
# resdump over a small data folder and over the same folder packed: the dump shows the
# sprite grid, the font's glyphs and the language, the log's problems come last, and the
# exit status tells whether there were any.
set -euo pipefail
resdump=$1 zpak=$2 png=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/Settings" "$work/data/Textures"
cp "$png" "$work/data/Textures/Sheet.png"
cat > "$work/data/Settings/Graphics.xml" <<'XML'
<ResourceScript default_locale="en">
  <Include file="Settings/more.xml"/>
  <Texture alias="sheet" file="Textures/Sheet.png">
    <Sprite alias="walk" rect="0 0 16 16" frames="4" frames_in_row="2" fps="10" ani_mode="LOOP|AUTOSTART"/>
  </Texture>
  <Font alias="small" texture="sheet" unknown_letter="63">
    <Line y_top="0" y_bottom="15" x_right="47"><Letter ascii="63" pos_x="0"/><Letter char="A" pos_x="16"/><Letter pos_x="32"/></Line>
  </Font>
  <Locale alias="en">
    <Fonts><Font alias="small" index="0"/></Fonts>
    <Styles><Default height="16"/><Style alias="fps" color="FF00FF00"/></Styles>
    <Strings><String alias="hello">Hello|world</String></Strings>
  </Locale>
</ResourceScript>
XML
cat > "$work/data/Settings/More.xml" <<'XML'
<ResourceScript><Sprite alias="dot" texture="sheet" rect="0 0 1 1" color="0xFF00FF00"/></ResourceScript>
XML

expect() {  # expect <output file> <fixed text>
  grep -qF -- "$2" "$1" || { echo "missing from the dump: $2"; cat "$1"; exit 1; }
}

for source in "$work/data" "$work/resources.pak"; do
  if [ "$source" = "$work/resources.pak" ]; then
    "$zpak" build "$work/data" "$source" >/dev/null
    mv "$work/data" "$work/moved-away"  # the archive alone must serve
  fi
  "$resdump" "$source" settings/graphics.xml > "$work/out.txt"
  expect "$work/out.txt" "sprite 'walk': texture 'sheet' 64x64"
  expect "$work/out.txt" "frame 3: rect (16, 16, 32, 32)"
  expect "$work/out.txt" "sprite 'dot'"
  expect "$work/out.txt" "font 'small': texture 'sheet' 64x64 (image 64x64), 3 glyphs"
  expect "$work/out.txt" "unknown glyph (0, 0, 15, 15)"
  expect "$work/out.txt" "locale 'en' (default): 1 fonts, 1 styles, 1 strings"
  expect "$work/out.txt" "string 'hello' (0, 0): \"Hello|world\""
  expect "$work/out.txt" "0 problems in the log"
done

# A problem in the content is listed last and fails the run.
mv "$work/moved-away" "$work/data"
echo '<ResourceScript><Font alias="broken"/></ResourceScript>' > "$work/data/Settings/Graphics.xml"
if "$resdump" "$work/data" settings/graphics.xml > "$work/out.txt"; then
  echo "resdump answered 0 for a script with a problem"; cat "$work/out.txt"; exit 1
fi
expect "$work/out.txt" "1 problems in the log"
expect "$work/out.txt" "Warning: Error: font broken texture not defined."
# A missing script is told of once: the file system's line and the XML cache's.
if "$resdump" "$work/data" settings/missing.xml > "$work/out.txt"; then
  echo "resdump answered 0 for a missing script"; cat "$work/out.txt"; exit 1
fi
expect "$work/out.txt" "2 problems in the log"
[ "$(grep -c "settings/missing.xml' has no data" "$work/out.txt")" = 1 ] ||
  { echo "the missing script was told of more than once"; cat "$work/out.txt"; exit 1; }
echo "resdump: ok"
