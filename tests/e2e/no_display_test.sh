#!/usr/bin/env bash
# axisprobe without any graphical display: the two message lines on standard output,
# exit status 1 (it could not run), within a second, and no window anywhere.
set -u
program=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT

start=$(date +%s%N)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$program" >"$out" 2>/dev/null
status=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))

expected=$' Sorry this program requires a VGA adapter at 640 x 480\n w/16 colors.'
fail=0
if [ "$status" -ne 1 ]; then echo "exit status $status, not 1"; fail=1; fi
if [ "$(cat "$out")" != "$expected" ] || [ "$(wc -l <"$out")" -ne 2 ]; then
    echo "standard output was:"; cat -A "$out"; fail=1
fi
if [ "$elapsed_ms" -ge 1000 ]; then echo "took $elapsed_ms ms"; fail=1; fi
[ "$fail" -eq 0 ] && echo "two lines, status 1, $elapsed_ms ms"
exit "$fail"
