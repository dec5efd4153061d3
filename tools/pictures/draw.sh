#!/usr/bin/env bash
# Draws the program's pictures into app/resources with ImageMagick: the splash
# picture, the animated side panel face.gif, the five toolbar pictures and the
# program icon. The pictures are committed; run this again only to change them.
#
# Needs the Debian packages imagemagick, fonts-noto-cjk and fonts-dejavu-core.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=app/resources
mkdir -p "$out"

SERIF=/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc
SERIF_BOLD=/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc
SANS_BOLD=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
LATIN=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
LATIN_BOLD=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# Splash picture: 4560 by 3435 twips, 304 by 229 pixels at 96 dpi.
convert -size 304x229 gradient:'#fdf6e3-#e8d5b0' \
  -fill '#8b1a1a' -draw 'rectangle 0,0 303,6' -draw 'rectangle 0,222 303,228' \
  -font "$LATIN" -fill '#7a5c2e' -pointsize 15 -gravity north -annotate +0+22 'zhù    yīn' \
  -font "$SERIF_BOLD" -fill '#8b1a1a' -pointsize 58 -annotate +0+38 '注 音' \
  -font "$LATIN_BOLD" -fill '#3b2f1e' -pointsize 22 -annotate +0+120 'Glossa' \
  -font "$SERIF" -fill '#3b2f1e' -pointsize 15 -annotate +0+152 '汉字注音排版系统  V1.8' \
  -font "$LATIN" -fill '#6b5a40' -pointsize 11 -annotate +0+182 'PageMaker 6 · PC / Mac' \
  -quality 92 "$out/splash.jpg"

# Side panel: 1815 by 5955 twips, 121 by 397 pixels. Four characters with
# their pinyin; each frame lights up the next one.
chars=(汉 字 注 音)
pinyin=(hàn zì zhù yīn)
frames=()
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for lit in 0 1 2 3; do
  args=()
  for i in 0 1 2 3; do
    y=$((30 + i * 90))
    if [ "$i" -eq "$lit" ]; then
      args+=(-fill '#8b1a1a' -draw "roundrectangle 14,$((y - 8)) 106,$((y + 78)) 8,8")
      ink='#fffaf0'
      tone='#ffd27f'
    else
      ink='#3b2f1e'
      tone='#7a5c2e'
    fi
    args+=(-font "$LATIN" -fill "$tone" -pointsize 14 -annotate "+0+$y" "${pinyin[$i]}")
    args+=(-font "$SERIF_BOLD" -fill "$ink" -pointsize 44 -annotate "+0+$((y + 16))" "${chars[$i]}")
  done
  convert -size 121x397 xc:'#fdf6e3' -gravity north "${args[@]}" "$tmp/f$lit.png"
  frames+=("$tmp/f$lit.png")
done
convert -delay 80 -loop 0 "${frames[@]}" -layers Optimize "$out/face.gif"

# Toolbar pictures, 24 by 24: exit, open, save, annotate, help.
convert -size 24x24 xc:none -fill '#c0392b' -draw 'roundrectangle 2,2 21,21 4,4' \
  -stroke white -strokewidth 3 -draw 'line 7,7 16,16' -draw 'line 16,7 7,16' "$out/tb_exit.png"
convert -size 24x24 xc:none -fill '#d9a23a' -draw 'polygon 2,6 9,6 11,8 21,8 21,20 2,20' \
  -fill '#f4c95d' -draw 'polygon 4,11 23,11 20,20 2,20' "$out/tb_open.png"
convert -size 24x24 xc:none -fill '#2c5d9e' -draw 'roundrectangle 2,2 21,21 2,2' \
  -fill white -draw 'rectangle 6,3 17,10' -fill '#2c5d9e' -draw 'rectangle 13,4 15,9' \
  -fill '#dfe8f5' -draw 'rectangle 5,14 18,20' "$out/tb_save.png"
convert -size 24x24 xc:none -fill '#8b1a1a' -draw 'roundrectangle 1,1 22,22 4,4' \
  -font "$SANS_BOLD" -fill white -pointsize 15 -gravity center -annotate +0+2 '注' \
  -font "$LATIN_BOLD" -pointsize 7 -gravity north -annotate +0-1 'zhù' "$out/tb_notate.png"
convert -size 24x24 xc:none -fill '#2e7d32' -draw 'circle 11.5,11.5 11.5,1' \
  -font "$LATIN_BOLD" -fill white -pointsize 17 -gravity center -annotate +0+0 '?' "$out/tb_help.png"

# Program icon, 64 by 64.
convert -size 64x64 xc:none -fill '#8b1a1a' -draw 'roundrectangle 1,1 62,62 10,10' \
  -font "$LATIN_BOLD" -fill '#ffd27f' -pointsize 13 -gravity north -annotate +0+3 'zhù' \
  -font "$SERIF_BOLD" -fill white -pointsize 40 -gravity south -annotate +0+2 '注' "$out/glossa.png"

echo "Pictures written to $out"
