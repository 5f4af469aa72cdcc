#!/usr/bin/env bash
# axisprobe's options as a user meets them: --help, --version and --list answer on
# standard output with status 0 and never start the program (with a display that
# SDL_VIDEODRIVER=dummy provides, a started program would wait at its title and time
# out); a bad option or value gives one line naming it (control bytes escaped) and the
# usage on standard error, status 2; "--" ends the options.
# Arguments: axisprobe, the version it must show.
set -u
program=$1
version=$2
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
fail=0

# run ENVIRONMENT-SETTING ARGS...: runs the program with a 10 s limit.
run() {
    local display=$1
    shift
    if [ "$display" = dummy ]; then
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 10 "$program" "$@" >"$out" 2>"$err"
    else
        env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$program" "$@" \
            >"$out" 2>"$err"
    fi
}

expect() {  # what, status wanted, status got
    if [ "$3" -ne "$2" ]; then
        echo "$1: exit status $3, not $2"; echo "stdout:"; cat "$out"; echo "stderr:"; cat "$err"
        fail=1
    fi
}

esc=$'\x1b'
bell=$'\a'

for display in none dummy; do
    run "$display" --help; expect "--help ($display)" 0 $?
    head -1 "$out" | grep -q '^usage: axisprobe ' || { echo "--help: no usage line"; fail=1; }
    grep -q -- '--joystick N|NAME' "$out" || { echo "--help: no --joystick"; fail=1; }
    [ -s "$err" ] && { echo "--help wrote to standard error:"; cat "$err"; fail=1; }

    run "$display" --version; expect "--version ($display)" 0 $?
    [ "$(cat "$out")" = "axisprobe $version" ] || { echo "--version said: $(cat "$out")"; fail=1; }

    # Whatever joysticks this machine has, each line has the list's form.
    run "$display" --list; expect "--list ($display)" 0 $?
    if grep -vqE '^[0-9]+: ".*", axes [0-9]+, buttons [0-9]+, hats [0-9]+, game controller (yes|no)$' "$out"; then
        echo "--list gave a line out of form:"; cat "$out"; fail=1
    fi

    for bad in "--frobnicate:unknown option '--frobnicate'" \
               "--axes=1:--axes: '1' is not two axes X,Y" \
               "--buttons=q,r:--buttons: 'q,r' is not two buttons A,B" \
               "--joystick:--joystick needs a value" \
               "extra:unexpected argument 'extra'" \
               "--fr${esc}[2Job:unknown option '--fr\\x1b[2Job'" \
               "--axes=${esc}]0;x${bell}:--axes: '\\x1b]0;x\\x07' is not two axes X,Y" \
               "x${esc}c:unexpected argument 'x\\x1bc'" \
               "--joystick=256:--joystick: '256' is not a place in the list: places are 0 to 255" \
               "--joystick=-1:--joystick: '-1' is not a place in the list: places are 0 to 255"; do
        arg=${bad%%:*}
        said=${bad#*:}
        run "$display" "$arg"; expect "$arg ($display)" 2 $?
        first=$(head -1 "$err")
        case "$first" in
            "axisprobe: $said"*) ;;
            *) echo "$arg: the first line was: $first"; fail=1 ;;
        esac
        sed -n 2p "$err" | grep -q '^usage: axisprobe ' || { echo "$arg: no usage"; cat "$err"; fail=1; }
        [ -s "$out" ] && { echo "$arg wrote to standard output"; fail=1; }
        grep -q "$esc" "$err" && { echo "$arg: a raw escape byte reached standard error"; fail=1; }
    done

    # "--" ends the options: nothing follows it, and alone it changes nothing.
    run "$display" --help --; expect "--help -- ($display)" 0 $?
    head -1 "$out" | grep -q '^usage: axisprobe ' || { echo "--help --: no usage line"; fail=1; }
    run "$display" -- --help; expect "-- --help ($display)" 2 $?
    [ "$(head -1 "$err")" = "axisprobe: unexpected argument '--help'" ] \
        || { echo "-- --help said: $(head -1 "$err")"; fail=1; }

    # A recording's name is shown escaped too.
    run "$display" --record "/nonexistent${esc}[2J/x.scn"; expect "--record ($display)" 2 $?
    [ "$(cat "$err")" = "axisprobe: /nonexistent\x1b[2J/x.scn: cannot be made: No such file or directory" ] \
        || { echo "--record with an escape byte said:"; cat -v "$err"; fail=1; }
done
# Without a display, "--" alone runs the program, which says it needs one and fails.
run none --; expect "-- (none)" 1 $?
grep -q 'requires a VGA adapter' "$out" || { echo "--: the program did not run"; cat "$out" "$err"; fail=1; }

# A choice that no joystick present fits is told on standard error, with what each one
# lacks, and the program waits for one at its title (no machine has a 100th joystick).
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program" --joystick 99 >"$out" 2>"$err" &
waiting=$!
told='^axisprobe: no joystick (is plugged in|present fits the options)'
for _ in $(seq 600); do  # 30 s at most
    grep -qE "$told" "$err" && break
    kill -0 "$waiting" 2>/dev/null || break
    sleep 0.05
done
kill -TERM "$waiting" 2>/dev/null
wait "$waiting"; expect "--joystick 99 (dummy), ended by SIGTERM" 0 $?
head -1 "$err" | grep -qE "$told" || { echo "--joystick 99 said:"; cat "$err"; fail=1; }
if grep -vqE "$told|^  [0-9]+: \".*\": is at place [0-9]+, not 99\$" "$err"; then
    echo "--joystick 99: a line out of form:"; cat "$err"; fail=1
fi
[ "$fail" -eq 0 ] && echo "help, version, list and refusals as they should be"
exit "$fail"
