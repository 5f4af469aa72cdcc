# The X helpers of the shell tests, sourced by each script that needs an X server: the one
# Xvfb start-up, and the program's window.
#   start_xvfb FOLDER LIMIT_S
# starts a server on a free display number, waits (at most LIMIT_S seconds) until it
# accepts connections, and exports DISPLAY for it with WAYLAND_DISPLAY and SDL_VIDEODRIVER
# unset, so that SDL takes it. Sets xvfb_pid, for the caller's clean-up to kill; the
# server's messages go to FOLDER/xvfb.log. Returns 1, after showing that log, when the
# server did not start.
start_xvfb() {
    local folder=$1 limit_s=$2
    # The server chooses the display number itself and writes it to the pipe once it
    # accepts connections. -noreset: an X server resets when its last client leaves, and a
    # client that connects during the reset is refused; SDL connects, leaves and connects
    # again as it starts, so without it a second start of the program could find no display.
    local pipe="$folder/display"
    rm -f "$pipe"
    mkfifo "$pipe"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$pipe" \
        2>"$folder/xvfb.log" &
    xvfb_pid=$!
    local display=
    read -r -t "$limit_s" display <"$pipe"
    if [ -z "$display" ]; then
        echo "Xvfb did not start:"
        cat "$folder/xvfb.log"
        return 1
    fi
    export DISPLAY=":$display"
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

# The program's window once it is mapped, or nothing (none while the program runs without
# one): its title is the program's name, then what it uses.
window_id() {
    xdotool search --onlyvisible --name '^AXISPROBE(:|$)' 2>/dev/null | head -1
}
