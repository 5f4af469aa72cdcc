#!/usr/bin/env bash
# picture-diff judges pixels: the same picture written as a true-colour PNG (other bytes)
# is equal to it, the picture with one pixel changed is not, and a file that is no PNG
# cannot be read. Arguments: picture-diff, a PNG picture, a scratch folder.
set -u
diff_tool=$1
picture=$2
out=$3
command -v convert >/dev/null || { echo "ImageMagick is not installed: skipped"; exit 77; }
mkdir -p "$out"
convert "$picture" -define png:color-type=2 "$out/truecolour.png"
convert "$picture" -fill '#FF00FF' -draw 'point 5,7' "$out/one-pixel.png"
echo "not a picture" >"$out/text.png"

fail=0
cmp -s "$picture" "$out/truecolour.png" && { echo "the true-colour copy has the same bytes"; fail=1; }
"$diff_tool" "$picture" "$out/truecolour.png" || { echo "the true-colour copy counts as different"; fail=1; }
report=$("$diff_tool" "$picture" "$out/one-pixel.png")
status=$?
[ "$status" -eq 1 ] || { echo "one changed pixel gave status $status"; fail=1; }
[ "$report" = "1 pixels differ, the first at (5, 7)" ] || { echo "report: $report"; fail=1; }
"$diff_tool" "$picture" "$out/text.png" 2>/dev/null
status=$?
[ "$status" -eq 2 ] || { echo "a file that is no PNG gave status $status"; fail=1; }
[ "$fail" -eq 0 ] && echo "pixels compared, not bytes"
exit "$fail"
