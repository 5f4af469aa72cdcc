#!/usr/bin/env bash
# axisprobe without any graphical display: the two message lines on standard output, one
# line in plain words on standard error, exit status 1 (it could not run), without
# hanging, and no window anywhere. With --report, the same, and the report of the empty
# session.
set -u
program=$1
out=$(mktemp)
err=$(mktemp)
report=$(mktemp -d)
trap 'rm -f "$out" "$err"; rm -rf "$report"' EXIT

start=$(date +%s%N)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$program" >"$out" 2>"$err"
status=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))

expected=$' Sorry this program requires a VGA adapter at 640 x 480\n w/16 colors.'
fail=0
if [ "$status" -ne 1 ]; then echo "exit status $status, not 1"; fail=1; fi
if [ "$(cat "$out")" != "$expected" ] || [ "$(wc -l <"$out")" -ne 2 ]; then
    echo "standard output was:"; cat -A "$out"; fail=1
fi
if [ "$(cat "$err")" != "axisprobe: no graphical display: run it in a desktop session, or use axisprobe-replay" ]; then
    echo "standard error was:"; cat -A "$err"; fail=1
fi
# A bound against a hang, not a speed figure: on a loaded machine (and under the sanitizers)
# giving up on the display has taken up to 4 s.
if [ "$elapsed_ms" -ge 10000 ]; then echo "took $elapsed_ms ms"; fail=1; fi
[ "$fail" -eq 0 ] && echo "two lines, status 1, $elapsed_ms ms"

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$program" \
    --report "$report/empty" >"$out" 2>/dev/null
status=$?
if [ "$status" -ne 1 ]; then echo "--report: exit status $status, not 1"; fail=1; fi
if [ "$(cat "$out")" != "$expected" ]; then
    echo "--report: standard output was:"; cat -A "$out"; fail=1
fi
for file in report.json report.txt report.png; do
    [ -s "$report/empty/$file" ] || { echo "--report: no $file"; fail=1; }
done
if ! grep -qx "session      0.0 s, 0 passes: nothing was read" "$report/empty/report.txt" ||
   ! grep -qx '  "duration_s": 0.00,' "$report/empty/report.json"; then
    echo "--report: not the report of an empty session:"; cat "$report/empty/report.txt"; fail=1
fi
[ "$fail" -eq 0 ] && echo "--report: the same, and the report of an empty session"

# Standard error a pipe whose reader has gone ("2>&1 | head -c1"): the message fails, the
# session does not: the recording is ended and the report written, status 1 as before.
exec 5> >(exit 0)
wait $!
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$program" \
    --record "$report/gone.scn" --report "$report/gone" >"$out" 2>&5
status=$?
exec 5>&-
if [ "$status" -ne 1 ]; then echo "no reader: exit status $status, not 1"; fail=1; fi
[ "$(tail -n1 "$report/gone.scn" 2>/dev/null | cut -d' ' -f1)" = end ] \
    || { echo "no reader: the recording has no end line"; fail=1; }
[ -s "$report/gone/report.txt" ] || { echo "no reader: no report"; fail=1; }
[ "$fail" -eq 0 ] && echo "no reader for standard error: the recording ended, the report written"
exit "$fail"
