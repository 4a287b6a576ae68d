#!/usr/bin/env bash
# Builds Nimbrel, runs it on a private virtual display (a window manager whose tray hosts the
# icon) with a few windows, and writes a screenshot of each thing it draws into
# build/screenshots/: the open status menu, the settings window, a designated window's outline, a
# cover, a region cover and a notice, with the program's log beside them. The settings of whoever
# runs it are left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target nimbrel nimbrel-x11-tool

out=$PWD/build/screenshots
rm -rf "$out"
mkdir -p "$out"
export NIMBREL_SHOTS_OUT=$out NIMBREL_SHOTS_BIN=$PWD/build/default/tools
GEOMETRY=1280x800 tests/platform/x11/with-x-server.sh bash -c '
    set -euo pipefail
    export HOME=$NIMBREL_SHOTS_OUT/home XDG_CONFIG_HOME=$NIMBREL_SHOTS_OUT/home/.config \
           XDG_DATA_HOME=$NIMBREL_SHOTS_OUT/home/.local/share XDG_RUNTIME_DIR=$NIMBREL_SHOTS_OUT/run
    # No session services: the program says so in its log and keeps its secrets in a file.
    export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent
    mkdir -p "$HOME" "$XDG_CONFIG_HOME/nimbrel" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    tool=$NIMBREL_SHOTS_BIN/nimbrel-x11-tool/nimbrel-x11-tool
    program=$NIMBREL_SHOTS_BIN/nimbrel/nimbrel
    pids=()
    trap "kill \${pids[*]} 2>/dev/null; wait 2>/dev/null" EXIT
    shot() { "$tool" screenshot "$NIMBREL_SHOTS_OUT/$1"; }
    window() {
        "$tool" window "$@" >/dev/null &
        pids+=($!)
    }
    wait_for_window() {
        for _ in $(seq 100); do
            [ "$(xdotool search --name "$1" 2>/dev/null | wc -l)" -ge 1 ] && return 0
            sleep 0.1
        done
        return 1
    }

    # The diary is designated and outlined; hiding puts covers over windows in their places.
    settings={\"bindings\":[{\"id\":\"00000000-0000-0000-0000-000000000001\",\"bundleID\":\"Diary\",\"appName\":\"Diary\",\"title\":\"Diary\",\"locked\":false,\"wholeApp\":false,\"keepWhenMissing\":true}],\"showBorders\":true,\"useCover\":true,\"hideWhenAppears\":false}
    python3 -c "import json, sys; print(json.dumps({\"settings.v1\": {\"text\": sys.argv[1]}}))" \
        "$settings" >"$XDG_CONFIG_HOME/nimbrel/defaults.json"

    window "Notes" --class notes,Notes --geometry 380x280+40+60
    window "Diary" --class diary,Diary --geometry 420x300+460+60
    window "Bank statement" --class bank,Bank --geometry 460x320+120+390
    window "Music" --class music,Music --geometry 420x300+720+420
    for title in Notes Diary "Bank statement" Music; do wait_for_window "$title"; done

    "$program" 2>"$NIMBREL_SHOTS_OUT/nimbrel.log" &
    pids+=($!)
    for _ in $(seq 100); do
        grep -q started "$NIMBREL_SHOTS_OUT/nimbrel.log" && break
        sleep 0.1
    done
    sleep 1
    shot border.png

    # The icon the tray took in: a small window of the program inside the tray.
    icon=$(xwininfo -root -tree | awk "/\"nimbrel\" \"Nimbrel\"/ && /22x22/ { print \$NF; exit }")
    if [ -n "$icon" ]; then
        IFS=+ read -r _ x y <<<"$icon"
        xdotool mousemove $((x + 11)) $((y + 11)) click 1
        sleep 1
        shot status-menu.png
        xdotool key Escape
        sleep 0.5
    else
        echo "screenshots: the icon did not dock; no status-menu.png" >&2
    fi

    # Designating the focused window: a notice says so, and the window gets its outline.
    xdotool search --name "Notes" windowactivate --sync
    sleep 0.5
    xdotool key ctrl+super+s
    sleep 0.4
    shot notice.png
    sleep 2

    # Hiding the focused window: a cover takes its place.
    xdotool search --name "Bank statement" windowactivate --sync
    sleep 0.5
    xdotool key ctrl+super+w
    sleep 1
    shot cover.png

    # A region drawn over the music window: its cover, with the close button under the pointer.
    xdotool key ctrl+super+r
    sleep 0.8
    xdotool mousemove 800 500 mousedown 1 mousemove 900 560 mousemove 1000 620 mouseup 1
    sleep 0.5
    xdotool mousemove 820 515
    sleep 0.5
    shot region-cover.png

    # A second start hands over to the running program, which opens its settings.
    "$program" 2>>"$NIMBREL_SHOTS_OUT/nimbrel.log"
    sleep 1.5
    shot settings.png
'
echo "screenshots in $out: status-menu.png settings.png border.png cover.png region-cover.png" \
     "notice.png (log: $out/nimbrel.log)"
