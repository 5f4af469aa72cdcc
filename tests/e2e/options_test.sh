#!/usr/bin/env bash
# axisprobe's options as a user meets them: --help, --version and --list answer on
# standard output with status 0 and never start the program (with a display that
# SDL_VIDEODRIVER=dummy provides, a started program would wait at its title and time
# out); a bad option or value gives one line naming it and the usage on standard error,
# status 2.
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
               "extra:unexpected argument 'extra'"; do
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
    done
done
[ "$fail" -eq 0 ] && echo "help, version, list and refusals as they should be"
exit "$fail"
