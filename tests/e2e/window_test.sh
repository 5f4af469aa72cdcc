#!/usr/bin/env bash
# axisprobe in a real window under Xvfb: the title as the Screen renders it, a key brings
# the monitor, F1 the exit screen, a key ends the program with status 0. The golden
# pictures are made first from the Screen's render of the same screens, so they always
# show what the program of today draws.
# Arguments: axisprobe, window-picture, a folder for the golden pictures and screenshots.
set -u
program=$1
picture=$2
out=$3
golden=$out/golden

command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool is missing (Debian package xdotool)"; exit 1; }
mkdir -p "$golden"
rm -f "$out"/*.png "$golden"/*.png
"$picture" make "$golden" || { echo "could not make the golden pictures"; exit 1; }

# Every wait below is for a state (the server's answer, the window, its picture, the
# program's end), given up only after this many seconds: a limit for a loaded machine,
# not a time the test expects to take.
limit_s=30

xvfb_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
start_xvfb "$out" "$limit_s" || exit 1

# In a sanitizer build the X, GL and D-Bus libraries' own leaks would fail the run; the
# program's leaks are the unit tests' to find.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
start_program() {
    "$program" >"$out/stdout" 2>"$out/stderr" &
    program_pid=$!
}

# Waits for the program to end; it must end with status 0.
expect_end() {
    local deadline=$((SECONDS + limit_s))
    while kill -0 "$program_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.05; done
    if kill -0 "$program_pid" 2>/dev/null; then echo "axisprobe did not end $1"; exit 1; fi
    wait "$program_pid"
    local status=$?
    program_pid=
    [ "$status" -eq 0 ] || { echo "exit status $status $1"; cat "$out/stderr"; exit 1; }
}

start_program

# Waits until the program's window is shown, then until it shows the golden picture;
# extra arguments allow a box of differences (the live sample rate). The window's picture
# is kept as $out/NAME$shot_suffix.png.
shot_suffix=
expect_picture() {
    local name=$1; shift
    local deadline=$((SECONDS + limit_s))
    until [ -n "$(window_id)" ]; do
        kill -0 "$program_pid" 2>/dev/null || { echo "axisprobe ended before its window showed"; cat "$out/stderr"; exit 1; }
        [ "$SECONDS" -lt "$deadline" ] || { echo "no AXISPROBE window within $limit_s s"; exit 1; }
        sleep 0.05
    done
    local shot=$name$shot_suffix
    until "$picture" compare "$golden/$name.png" "$out/$shot.png" "$@" >"$out/$shot.log" 2>&1; do
        if ! kill -0 "$program_pid" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
            echo "the window never showed $name.png:"; cat "$out/$shot.log"
            exit 1
        fi
        sleep 0.1
    done
    cat "$out/$shot.log"
}

send_key() {
    local window
    window=$(window_id)
    [ -n "$window" ] || { echo "no AXISPROBE window for key $1"; exit 1; }
    timeout "$limit_s" xdotool windowfocus --sync "$window" key "$1" \
        || { echo "could not give the window key $1"; exit 1; }
}

expect_picture title
# No stick here: the title says so, after the program's name, and so does the terminal.
title=$(xdotool getwindowname "$(window_id)")
[ "$title" = "AXISPROBE: no joystick: plug one in, it is taken at once" ] \
    || { echo "the window's title was '$title'"; exit 1; }
[ "$(cat "$out/stderr")" = "axisprobe: no joystick: plug one in, it is taken at once" ] \
    || { echo "standard error was:"; cat "$out/stderr"; exit 1; }
send_key Return
# Everything but the sample rate's digits (seven characters at most) is as the scripted run
# shows it.
expect_picture monitor 56 8
send_key F1
expect_picture exit
send_key space
expect_end "after the exit screen"
echo "title, monitor, exit screen shown; exit status 0"

# Closing the window ends the program at once, on the monitor as on the title.
start_program
expect_picture title
send_key Return
expect_picture monitor 56 8
"$picture" close || { echo "no window to close"; exit 1; }
expect_end "when its window was closed"
echo "window closed on the monitor: exit status 0"

# So does SIGTERM (and SIGINT, as SDL turns both into a quit).
start_program
expect_picture title
kill -TERM "$program_pid"
expect_end "on SIGTERM"
echo "SIGTERM at the title: exit status 0"

# Small windows: below 640 x 480 the picture is scaled down by area averaging, as
# window-picture scales the golden pictures, so no row of a digit is lost; the pictures
# stay in the test's folder (title-320x240.png and so on) to be looked at.
resize_window() {
    shot_suffix=-$1x$2
    timeout "$limit_s" xdotool windowsize --sync "$(window_id)" "$1" "$2" \
        || { echo "could not make the window $1 x $2"; exit 1; }
}
start_program
expect_picture title
resize_window 320 240
expect_picture title
resize_window 480 360
expect_picture title
send_key Return
expect_picture monitor 56 8
resize_window 320 240
expect_picture monitor 56 8
resize_window 600 450
expect_picture monitor 56 8
send_key F1
expect_picture exit
send_key space
expect_end "after the exit screen in a small window"
echo "title, monitor and exit screen shown scaled down at 320 x 240, 480 x 360 and 600 x 450"
