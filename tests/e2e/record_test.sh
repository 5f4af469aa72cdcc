#!/usr/bin/env bash
# Recording a session and replaying it, end to end under Xvfb. A session of the live
# program with a virtual joystick (record-driver) is recorded: keys typed with xdotool, a
# worn stick moved over a flat spot, fire button A tapped, a calibration by keys, the
# stick left at rest with button B held. Its replay's final screen must equal the last
# picture the window showed, but for the sample rate's read-out. Then axisprobe itself:
# its recordings are complete when the window is closed, on SIGINT, SIGHUP and after F1,
# and a name already taken is refused before any window opens. A file that cannot take
# more (a full disk where a small one can be mounted, a file-size limit) or that is
# deleted: the program says so while it runs, goes on, and keeps whole lines that replay.
# The session's report (--report): written when the program ends by SIGTERM, F1 or its
# window closed, with a stick's figures as the test moved it, into a folder made for it or
# one it wrote before; a folder of other files refused before any window with nothing
# changed; a report that cannot be written told, status 1.
# Arguments: axisprobe, record-driver, window-picture, axisprobe-replay, a work folder.
set -u
program=$1
driver=$2
picture=$3
replay=$4
out=$5

command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool is missing (Debian package xdotool)"; exit 1; }
command -v python3 >/dev/null || { echo "python3 is missing (Debian package python3)"; exit 1; }
rm -rf "$out"
mkdir -p "$out/golden"
"$picture" make "$out/golden" || { echo "could not make the golden pictures"; exit 1; }

# Every wait is for a state, given up only after this many seconds (a limit for a loaded
# machine, not a time the test expects to take).
limit_s=30
# The sample rate's read-out: row 35 from column 22, seven characters at most (1000.0
# passes a second and more), 8 pixels each.
rate_box="56 8"

fail() { echo "$*"; exit 1; }

xvfb_pid=
program_pid=
cleanup() {
    exec 3>&- 2>/dev/null
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT

# A name already taken is refused before anything shows, with one line and status 2; a
# started program would wait at its title until the limit.
echo "keep me" >"$out/taken.scn"
ln -s "$out/planted-target" "$out/dangling.scn"
for taken in "$out/taken.scn" "$out/dangling.scn"; do
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 10 "$program" --record "$taken" \
        >"$out/refused.out" 2>"$out/refused.err"
    status=$?
    [ "$status" -eq 2 ] || fail "--record $taken: exit status $status, not 2"
    grep -qx "axisprobe: $taken: already exists; a recording is never written over a file" \
        "$out/refused.err" || { cat "$out/refused.err"; fail "--record $taken: no refusal line"; }
done
[ "$(cat "$out/taken.scn")" = "keep me" ] || fail "the taken file was changed"
[ -e "$out/planted-target" ] && fail "the recording went through a planted link"
echo "names already taken refused, status 2"

# A report folder of other files is refused as early, with nothing in it changed and no
# recording begun (whose name would then be taken).
mkdir -p "$out/foreign"
echo "keep me" >"$out/foreign/notes.txt"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 10 "$program" --report "$out/foreign" \
    --record "$out/foreign.scn" >"$out/refused.out" 2>"$out/refused.err"
status=$?
[ "$status" -eq 2 ] || fail "--report of a foreign folder: exit status $status, not 2"
grep -qxF "axisprobe: --report: the output folder $out/foreign holds files that axisprobe did not write (such as 'notes.txt'), which a report could replace: name a new or empty folder, or one that axisprobe wrote into before" \
    "$out/refused.err" || { cat "$out/refused.err"; fail "--report of a foreign folder: no refusal line"; }
[ "$(ls -A "$out/foreign")" = notes.txt ] && [ "$(cat "$out/foreign/notes.txt")" = "keep me" ] \
    || { ls -lA "$out/foreign"; fail "the foreign folder was changed"; }
[ -e "$out/foreign.scn" ] && fail "a refused report folder left a recording begun"
echo "a report folder of other files refused, status 2, nothing changed"

# report_is DIR EXPRESSION: DIR holds the three report files, and the Python EXPRESSION is
# true of report.json read as r.
report_is() {
    local dir=$1 expression=$2 file
    for file in report.json report.txt report.png; do
        [ -s "$dir/$file" ] || { ls -lA "$dir"; fail "$dir has no $file"; }
    done
    [ "$(head -c 8 "$dir/report.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] \
        || fail "$dir/report.png is no PNG file"
    [ "$(head -1 "$dir/report.txt")" = "AXISPROBE session report" ] \
        || { cat "$dir/report.txt"; fail "$dir/report.txt is not a report"; }
    python3 - "$dir/report.json" "$expression" <<'PYTHON' \
        || { cat "$dir/report.json"; fail "$dir/report.json: not $expression"; }
import json, sys
r = json.load(open(sys.argv[1]))
sys.exit(0 if eval('(' + sys.argv[2] + ')') else 1)
PYTHON
}
# The report covers the recorded session: its length is the recording's end, which counts
# from the start cut to hundredths (and the JSON gives hundredths).
same_length() {
    local end_s
    end_s=$(tail -1 "$1" | cut -d' ' -f2)
    report_is "$2" "-0.006 <= $end_s - r['duration_s'] <= 0.016"
}

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
start_xvfb "$out" "$limit_s" || exit 1
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

window_id() {
    # Its title is the program's name, then what it uses.
    xdotool search --onlyvisible --name '^AXISPROBE(:|$)' 2>/dev/null | head -1
}

# Waits for the window, then for it to show the golden picture (with a box of
# differences allowed, when given).
expect_picture() {
    local golden=$1 name=$2; shift 2
    local deadline=$((SECONDS + limit_s))
    until [ -n "$(window_id)" ]; do
        kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its window showed"
        [ "$SECONDS" -lt "$deadline" ] || fail "no AXISPROBE window within $limit_s s"
        sleep 0.05
    done
    until "$picture" compare "$golden" "$out/$name.png" "$@" >"$out/$name.log" 2>&1; do
        if ! kill -0 "$program_pid" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
            cat "$out/$name.log"; fail "the window never showed $golden"
        fi
        sleep 0.1
    done
}

send_key() {
    local window
    window=$(window_id)
    [ -n "$window" ] || fail "no AXISPROBE window for key $1"
    timeout "$limit_s" xdotool windowfocus --sync "$window" key "$1" \
        || fail "could not give the window key $1"
}

# expect_end WHEN [STATUS [PID]]: waits for the program to end with STATUS (0 unless
# given); PID is the job to wait for when the program runs inside one.
expect_end() {
    local want=${2:-0} job=${3:-$program_pid}
    local deadline=$((SECONDS + limit_s))
    while kill -0 "$program_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.05; done
    kill -0 "$program_pid" 2>/dev/null && fail "the program did not end $1"
    wait "$job"
    local status=$?
    program_pid=
    [ "$status" -eq "$want" ] || { cat "$out/stderr"; fail "exit status $status, not $want, $1"; }
}

# Waits until the window's picture holds still (two pictures in a row equal but for the
# sample rate), and keeps it as $out/$1.png: the last picture the program presents.
settled_picture() {
    local deadline=$((SECONDS + limit_s))
    "$picture" save "$out/$1.png" || fail "no window picture"
    until "$picture" save "$out/$1-next.png" &&
          "$picture" compare-saved "$out/$1.png" "$out/$1-next.png" $rate_box >/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the window's picture never held still"
        mv "$out/$1-next.png" "$out/$1.png"
    done
}

# The recording replayed: its final screen must be the window's last picture.
replay_equals() {
    local scenario=$1 shot=$2 want_status=$3
    "$replay" "$scenario" --out "$out/replay-$shot" >"$out/replay-$shot.log" 2>&1
    local status=$?
    [ "$status" -eq "$want_status" ] || { cat "$out/replay-$shot.log"; fail "replay of $scenario: status $status, not $want_status"; }
    "$picture" compare-saved "$out/replay-$shot/final.png" "$out/$shot.png" $rate_box \
        >"$out/compare-$shot.log" 2>&1 \
        || { cat "$out/compare-$shot.log"; fail "the replay of $scenario ends on another screen than the session"; }
}

# --- A session with a virtual stick ------------------------------------------------------

report=$out/driver.out
# The lines of the driver's report already waited for; each wait looks at later ones.
seen=0
wait_for() {
    local deadline=$((SECONDS + limit_s)) found
    until found=$(tail -n +"$((seen + 1))" "$report" | grep -nxm1 "$1"); do
        kill -0 "$program_pid" 2>/dev/null || { cat "$out/stderr"; fail "the driver ended while waiting for '$1'"; }
        [ "$SECONDS" -lt "$deadline" ] || fail "the program never showed '$1'"
        sleep 0.02
    done
    seen=$((seen + ${found%%:*}))
}
# stick x|y COUNT: the axis to the middle of that count; waits until the program read it.
stick() {
    local number=0
    [ "$1" = y ] && number=1
    echo "axis $number $(($2 * 256 - 32768 + 128))" >&3
    wait_for "count $1 $2"
}
button() {
    local number=0
    [ "$1" = b ] && number=1
    echo "button $number $2" >&3
    wait_for "down $1 $2"
}
key() {
    send_key "$1"
    wait_for "key $2"
}
# Waits for at least 200 more axis reads (100 monitor passes): the jump messages have aged
# out (50 passes) and the sample rate is shown.
passes() {
    wait_for "reads [0-9]*"
    wait_for "reads [0-9]*"
    wait_for "reads [0-9]*"
}

commands=$out/commands
mkfifo "$commands"
: >"$report"
"$driver" "$out/session.scn" --report "$out/session-report" <"$commands" >"$report" \
    2>"$out/stderr" &
program_pid=$!
exec 3>"$commands"

expect_picture "$out/golden/title.png" title
# The window's title names the stick in use and its controls.
title=$(xdotool getwindowname "$(window_id)")
[ "$title" = "AXISPROBE: worn test stick, axes 0,1, buttons 0,1" ] || fail "the window's title was '$title'"
key Return Enter
wait_for "count x 128"
# A worn track: the X count runs smoothly, sticks at 140 and jumps to 160.
for count in 130 132 134 136 138 140 160 162 164 166; do stick x "$count"; done
button a 1
button a 0
# The calibration, each step ended by a key with the stick where its prompt asks.
key F2 F2
key space Space
stick y 20
key space Space
stick y 230
key space Space
stick x 30
key space Space
stick x 220
key space Space
key space Space  # the summary
# At rest away from the centre, button B held.
stick y 110
stick x 150
button b 1
passes
settled_picture session-end
kill -TERM "$program_pid"
expect_end "on SIGTERM"
exec 3>&-

recording=$out/session.scn
tail -1 "$recording" | grep -qE '^end [0-9]+\.[0-9]{6}$' || { cat "$recording"; fail "the recording has no end"; }
for line in 'key Enter' 'key F2' 'text " "' 'axis x 160' 'axis y 20' 'button a down' \
            'button a up' 'button b down'; do
    grep -qE "^at [0-9.]+ $line\$" "$recording" || { cat "$recording"; fail "the recording lacks '$line'"; }
done
replay_equals "$recording" session-end 3
echo "a session with a stick recorded, replayed, its last picture shown again"
# Every count the stick gave, and so every run between them never read: the worn track's
# jump from 140 to 160 (split by the rest at 150) among them. Button A's tap, as quick as
# the test makes it, may be shorter than the 10 ms that a press must last not to bounce.
report_is "$out/session-report" "r['axes']['x']['min'] == 30 and r['axes']['x']['max'] == 220
    and r['axes']['x']['gaps'] == [[31, 127], [129, 129], [131, 131], [133, 133], [135, 135],
        [137, 137], [139, 139], [141, 149], [151, 159], [161, 161], [163, 163], [165, 165],
        [167, 219]]
    and r['axes']['y']['min'] == 20 and r['axes']['y']['max'] == 230
    and r['axes']['y']['gaps'] == [[21, 109], [111, 127], [129, 229]]
    and r['buttons']['a']['presses'] == 1 and r['buttons']['a']['shortest_ms'] is not None
    and r['buttons']['a']['bounces'] == (1 if r['buttons']['a']['shortest_ms'] < 10 else 0)
    and r['buttons']['b']['presses'] == 1 and r['buttons']['b']['shortest_ms'] is None
    and r['passes'] > 100 and r['coverage_percent'] is not None"
same_length "$recording" "$out/session-report"
grep -qx "X gap        counts 31 to 127 never read.*" "$out/session-report/report.txt" \
    || { cat "$out/session-report/report.txt"; fail "report.txt does not name the gap 31 to 127"; }
echo "SIGTERM: the report has the stick's counts, gaps and buttons, over the recorded session"

# A short session with the stick: Enter, the stick to X1 and Y, button A tapped, X2.
short_session() {
    key Return Enter
    wait_for "count x 128"
    stick x "$1"
    stick y "$2"
    button a 1
    button a 0
    stick x "$3"
}
# short_report DIR X1 Y X2: the report of such a session.
short_report() {
    report_is "$1" "r['axes']['x']['min'] == $2 and r['axes']['x']['max'] == $4
        and r['axes']['x']['gaps'] == [[$2 + 1, 127], [129, $4 - 1]]
        and r['axes']['y']['min'] == 128 and r['axes']['y']['max'] == $3
        and r['axes']['y']['gaps'] == [[129, $3 - 1]]
        and r['buttons']['a']['presses'] == 1 and r['buttons']['b']['presses'] == 0
        and r['buttons']['b']['shortest_ms'] is None"
}
start_driver() {
    : >"$report"
    seen=0
    "$driver" "$out/$1.scn" --report "$out/driver-report" <"$commands" >"$report" \
        2>"$out/stderr" &
    program_pid=$!
    exec 3>"$commands"
    expect_picture "$out/golden/title.png" "$1-title"
}

start_driver f1
short_session 40 200 250
send_key F1
expect_picture "$out/golden/exit.png" f1-exit
key space Space
expect_end "after F1 and a key"
exec 3>&-
short_report "$out/driver-report" 40 200 250
same_length "$out/f1.scn" "$out/driver-report"
echo "F1 and a key: the report of a stick's session"

# The same folder again: the live program wrote it, so this session's report replaces it.
start_driver closed-driver
short_session 10 160 190
"$picture" close || fail "no window to close"
expect_end "when its window was closed"
exec 3>&-
short_report "$out/driver-report" 10 160 190
same_length "$out/closed-driver.scn" "$out/driver-report"
[ "$(ls -A "$out/driver-report" | sort | tr '\n' ' ')" = ".axisprobe-report report.json report.png report.txt " ] \
    || { ls -lA "$out/driver-report"; fail "the report folder holds more than the report"; }
echo "window closed: the report of a stick's session replaces the folder's earlier one"

# --- axisprobe's own recordings end with the program -----------------------------------

# start_recording NAME [OPTION...]: axisprobe recording NAME.scn, on the monitor.
start_recording() {
    local name=$1; shift
    # A job started in the background of a script ignores SIGINT unless told otherwise (and
    # the test may have been started with SIGHUP ignored).
    env --default-signal=INT,HUP "$program" --record "$out/$name.scn" "$@" >"$out/stdout" \
        2>"$out/stderr" &
    program_pid=$!
    expect_picture "$out/golden/title.png" "$name-title"
    send_key Return
    expect_picture "$out/golden/monitor.png" "$name-monitor" $rate_box
}

start_recording closed --report "$out/closed-report"
settled_picture closed
"$picture" close || fail "no window to close"
expect_end "when its window was closed"
replay_equals "$out/closed.scn" closed 3
# No stick: both axes silent, no button pressed.
report_is "$out/closed-report" "r['axes']['x']['min'] is None and r['axes']['y']['gaps'] == []
    and r['coverage_percent'] is None and r['buttons']['a']['presses'] == 0"
same_length "$out/closed.scn" "$out/closed-report"
echo "window closed: the recording replays to the same screen; the report of no stick beside it"

start_recording interrupted
settled_picture interrupted
kill -INT "$program_pid"
expect_end "on SIGINT"
replay_equals "$out/interrupted.scn" interrupted 3
echo "SIGINT: the recording replays to the same screen"

start_recording quit
send_key F1
expect_picture "$out/golden/exit.png" quit-exit
send_key space
expect_end "after the exit screen"
"$replay" "$out/quit.scn" --out "$out/replay-quit" >"$out/replay-quit.log" 2>&1
status=$?
[ "$status" -eq 0 ] || { cat "$out/quit.scn" "$out/replay-quit.log"; fail "the replay after F1 did not end by itself (status $status)"; }
echo "F1 and a key: the replay ends by itself too"

start_recording hung-up
settled_picture hung-up
kill -HUP "$program_pid"
expect_end "on SIGHUP"
tail -1 "$out/hung-up.scn" | grep -qE '^end [0-9]+\.[0-9]{6}$' \
    || { cat "$out/hung-up.scn"; fail "the recording has no end after SIGHUP"; }
replay_equals "$out/hung-up.scn" hung-up 3
echo "SIGHUP: the recording has its end and replays to the same screen"

# The report alone, after F1 and a key.
env --default-signal=INT,HUP "$program" --report "$out/plain-report" >"$out/stdout" \
    2>"$out/stderr" &
program_pid=$!
expect_picture "$out/golden/title.png" plain-title
send_key Return
expect_picture "$out/golden/monitor.png" plain-monitor $rate_box
send_key F1
expect_picture "$out/golden/exit.png" plain-exit
send_key space
expect_end "after F1 and a key, with a report"
report_is "$out/plain-report" "r['duration_s'] > 0 and r['axes']['x']['min'] is None"
echo "F1 and a key: axisprobe --report alone writes the three files"

# The report's folder removed during the session: said with the reason, status 1.
env --default-signal=INT,HUP "$program" --report "$out/gone" >"$out/stdout" 2>"$out/stderr" &
program_pid=$!
expect_picture "$out/golden/title.png" gone-title
rm -r "$out/gone"
"$picture" close || fail "no window to close"
expect_end "when its window was closed after its report folder was removed" 1
grep -qxF "axisprobe: the report is incomplete: cannot write $out/gone/report.json: No such file or directory" \
    "$out/stderr" || { cat "$out/stderr"; fail "no line for the report that could not be written"; }
echo "the report's folder removed: told with the reason, status 1"

# --- Recordings the file cannot take further ---------------------------------------------

shopt -s extglob  # for +([0-9]) below
# told FILE REASON [type]: waits, while the program runs, for its line that the recording
# of FILE stopped for REASON; with "type", types letters into the window meanwhile (each
# a line of the recording) to fill the file.
told() {
    local file=$1 reason=$2 typing=${3:-}
    local deadline=$((SECONDS + limit_s)) line window
    while true; do
        while IFS= read -r line; do
            [[ $line == "axisprobe: $file: the recording stopped at "+([0-9]).[0-9][0-9][0-9][0-9][0-9][0-9]" s: $reason (the session goes on; the lines before stay)" ]] \
                && return 0
        done <"$out/stderr"
        kill -0 "$program_pid" 2>/dev/null \
            || { cat "$out/stderr"; fail "the program ended before it said that $file stopped"; }
        [ "$SECONDS" -lt "$deadline" ] \
            || { cat "$out/stderr"; fail "the program never said that $file stopped ($reason)"; }
        if [ "$typing" = type ]; then
            window=$(window_id)
            timeout "$limit_s" xdotool windowfocus --sync "$window" type --delay 5 \
                aaaaaaaaaaaaaaaaaaaa || fail "could not type into the window"
        else
            sleep 0.05
        fi
    done
}

# whole_lines FILE LIMIT: FILE was filled to within a line of LIMIT bytes, holds whole
# lines only, each one the recording writes, and ends, if with an end line, at the time of
# its last line.
whole_lines() {
    local file=$1 limit=$2 size last_at
    size=$(wc -c <"$file")
    [ "$size" -gt $((limit - 64)) ] && [ "$size" -le "$limit" ] \
        || fail "$file has $size bytes: it was not filled to $limit"
    [ "$(tail -c 1 "$file" | od -An -tx1 | tr -d ' ')" = 0a ] \
        || { tail -3 "$file"; fail "$file ends in the middle of a line"; }
    if grep -vnE '^(# .*|clock [0-9:.]+|cost poll_key 1|at [0-9]+\.[0-9]{6} (key Enter|text "a+"|axis [xy] silent)|end [0-9]+\.[0-9]{6})$' "$file"; then
        fail "$file has a line cut short or out of form (above)"
    fi
    if grep -q '^end ' "$file"; then
        last_at=$(grep '^at ' "$file" | tail -1 | cut -d' ' -f2)
        [ "$(grep -c '^end ' "$file")" -eq 1 ] && [ "$(tail -1 "$file")" = "end $last_at" ] \
            || { tail -3 "$file"; fail "$file's end is not its last line, at its last line's time"; }
    fi
}

# filled NAME SHOWN KEPT REASON LIMIT JOB: the program (program_pid, inside the job JOB)
# records to SHOWN, which holds LIMIT bytes; KEPT is where the file is once it ends. Keys
# are typed until it says the recording stopped; the session then goes on to its exit
# screen and ends by a key with status 1, and the file replays to the monitor it showed.
filled() {
    local name=$1 shown=$2 kept=$3 reason=$4 limit=$5 job=$6
    expect_picture "$out/golden/title.png" "$name-title"
    send_key Return
    expect_picture "$out/golden/monitor.png" "$name-monitor" $rate_box
    told "$shown" "$reason" type
    send_key F1
    expect_picture "$out/golden/exit.png" "$name-exit"
    send_key space
    expect_end "after its recording stopped" 1 "$job"
    grep -qxF "axisprobe: $shown: the recording is incomplete: $reason" "$out/stderr" \
        || { cat "$out/stderr"; fail "no closing line for $shown"; }
    whole_lines "$kept" "$limit"
    "$replay" "$kept" --out "$out/replay-$name" >"$out/replay-$name.log" 2>&1
    local status=$?
    [ "$status" -eq 3 ] || { cat "$out/replay-$name.log"; fail "replay of $kept: status $status, not 3"; }
    "$picture" compare-saved "$out/replay-$name/final.png" "$out/golden/monitor.png" $rate_box \
        >"$out/compare-$name.log" 2>&1 \
        || { cat "$out/compare-$name.log"; fail "the replay of $kept does not end on the monitor"; }
}

# A full disk: a tmpfs of one page, mounted where only the program sees it (a mount
# namespace of its own, so nothing is left mounted whatever becomes of the test); the
# file is copied out when the program ends. Needs root.
small_disk=$out/small-disk
mkdir -p "$small_disk"
if unshare --mount sh -c 'mount -t tmpfs -o size=4k axisprobe-test "$1"' - "$small_disk" \
        >"$out/mount.log" 2>&1; then
    # SIGXFSZ at its default too: the program must ignore it by itself.
    unshare --mount bash -c '
        mount -t tmpfs -o size=4k axisprobe-test "$1" || exit 125
        env --default-signal=INT,HUP,XFSZ "$2" --record "$1/full.scn" &
        echo $! >"$3"
        wait $!
        status=$?
        cp "$1/full.scn" "$4"
        exit "$status"' - "$small_disk" "$program" "$out/full.pid" "$out/full.scn" \
        >"$out/stdout" 2>"$out/stderr" &
    job=$!
    deadline=$((SECONDS + limit_s))
    until [ -s "$out/full.pid" ]; do
        kill -0 "$job" 2>/dev/null || { cat "$out/stderr"; fail "the program on the small disk did not start"; }
        [ "$SECONDS" -lt "$deadline" ] || fail "the program on the small disk did not start"
        sleep 0.05
    done
    program_pid=$(cat "$out/full.pid")
    filled full "$small_disk/full.scn" "$out/full.scn" "No space left on device" 4096 "$job"
    echo "a full disk: told at once, the session went on, whole lines kept, replayed"
else
    echo "no small disk could be mounted here ($(head -1 "$out/mount.log")): only the size limit stands in for it"
fi

# A file-size limit set for the program, SIGXFSZ left at its default.
bash -c 'ulimit -f 4 && exec env --default-signal=INT,HUP,XFSZ "$1" --record "$2"' - \
    "$program" "$out/limited.scn" >"$out/stdout" 2>"$out/stderr" &
program_pid=$!
filled limited "$out/limited.scn" "$out/limited.scn" "File too large" 4096 "$program_pid"
echo "a file-size limit: told at once, the session went on, whole lines kept, replayed"

# The file deleted while it is made: said at once, status 1 at the end.
start_recording deleted
rm "$out/deleted.scn"
told "$out/deleted.scn" "the file was deleted"
"$picture" close || fail "no window to close"
expect_end "when its window was closed after its file was deleted" 1
grep -qxF "axisprobe: $out/deleted.scn: the recording is incomplete: the file was deleted" \
    "$out/stderr" || { cat "$out/stderr"; fail "no closing line for the deleted file"; }
echo "the file deleted: told at once, status 1"
