#!/usr/bin/env bash
# The game's window on a laptop's and a desktop's screen: the phone's 9:16 shape fitted to the
# usable area with its title bar, centred; a place and size the player chose kept for the next
# start (and fitted again when it no longer fits); F11 full screen and back; --window exact.
#
#   window_fit_test.sh path/to/balloon-flight
GAME="$1"
. "$(dirname "$0")/x11.sh"
need_tools Xvfb xdotool xwininfo xprop

# check_fitted LABEL: the framed window lies inside the usable area, keeps 9:16, fills the height
# it was scaled to (when it had to be) and is centred.
check_fitted() {
  local x y w h l r t b ax ay aw ah
  read -r x y w h <<<"$(client_geometry)"
  read -r l r t b <<<"$(frame_extents)"
  read -r ax ay aw ah <<<"$(usable_area)"
  local fx=$((x - l)) fy=$((y - t)) fw=$((w + l + r)) fh=$((h + t + b))
  echo "$1: window ${w}x${h}+${x}+${y}, frame ${fw}x${fh}+${fx}+${fy}, usable ${aw}x${ah}+${ax}+${ay}"
  [ "$fx" -ge "$ax" ] && [ "$fy" -ge "$ay" ] && [ $((fx + fw)) -le $((ax + aw)) ] && [ $((fy + fh)) -le $((ay + ah)) ] ||
    fail "$1: the framed window is not inside the usable area"
  [ $((w * 16 - h * 9)) -le 16 ] && [ $((h * 9 - w * 16)) -le 16 ] || fail "$1: ${w}x${h} is not 9:16"
  if [ "$h" -lt 960 ]; then
    # Scaled down: as tall as the screen allows (without a window manager's frame, less the title
    # bar it would have had).
    [ "$fh" -ge $((ah - 40)) ] || fail "$1: ${w}x${h} is smaller than the screen allows"
  fi
  local gap=$(((fx - ax) - (ax + aw - fx - fw)))
  [ "${gap#-}" -le 2 ] || fail "$1: not centred across (gap difference $gap)"
}

settings_value() {
  python3 -c "import json,sys; v=json.load(open(sys.argv[1]))['values'].get(sys.argv[2]); print(v['value'] if v else '')" "$1" "$2"
}

# --- a laptop's 1366x768 ---------------------------------------------------------------------
start_screen 1366x768
data="$WORK/laptop"
start_game --data-dir "$data" --seconds 90
wait_settled
check_fitted "1366x768, first start"
read -r _ _ w h <<<"$(client_geometry)"
[ "$h" -lt 768 ] || fail "the default window was not scaled down to fit 768 rows"
[ -z "$(settings_value "$data/settings.json" WindowWidth 2>/dev/null)" ] || fail "a placement was kept that the player never chose"

# The player moves and resizes it (later than the first half second, which the game leaves to the
# window manager's placing); the next start opens it there.
sleep 1
xdotool windowsize --sync "$WIN" 360 640
xdotool windowmove --sync "$WIN" 120 40
sleep 0.5
chosen="$(client_geometry)"
echo "chosen by the player: $chosen"
stop_game
[ "$(settings_value "$data/settings.json" WindowWidth)x$(settings_value "$data/settings.json" WindowHeight)" = "360x640" ] ||
  fail "the chosen size was not kept: $(cat "$data/settings.json")"
start_game --data-dir "$data" --seconds 90
wait_settled
[ "$(client_geometry)" = "$chosen" ] || fail "the second start opened at $(client_geometry), not at $chosen"

# F11: full screen over the whole screen, and back to the window as it was. Full screen is the
# window manager's to grant: without one there is nothing to see.
if [ -n "$WM" ]; then
  # As a player presses it: on the focused window, through the X server's own input.
  xdotool windowactivate --sync "$WIN"
  xdotool key F11
  wait_geometry "0 0 1366 768" || fail "F11 did not fill the screen: $(client_geometry)"
  xdotool key F11
  wait_geometry "$chosen" || fail "after full screen the window is at $(client_geometry), not at $chosen"
else
  echo "note: no window manager, so no full screen to check"
fi
stop_game

# A kept size that no longer fits (kept on a bigger screen), off the screen: fitted and centred.
python3 - "$data/settings.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
for k, v in {"WindowWidth": 900, "WindowHeight": 1600, "WindowX": 2000, "WindowY": 1500}.items():
    s["values"][k] = {"type": "int", "value": v}
json.dump(s, open(sys.argv[1], "w"))
PY
start_game --data-dir "$data" --seconds 90
wait_settled
check_fitted "1366x768, a kept 900x1600 off the screen"
stop_game

# --window is exact, whatever was kept.
start_game --data-dir "$data" --seconds 90 --window 300x500
wait_settled
read -r _ _ w h <<<"$(client_geometry)"
[ "${w}x${h}" = "300x500" ] || fail "--window 300x500 opened ${w}x${h}"
stop_game

# --- a desktop's 1920x1080: the phone's 540x960 fits as it is ----------------------------------
start_screen 1920x1080
start_game --data-dir "$WORK/desktop" --seconds 90
wait_settled
check_fitted "1920x1080, first start"
read -r _ _ w h <<<"$(client_geometry)"
[ "${w}x${h}" = "540x960" ] || fail "on 1920x1080 the window is ${w}x${h}, not 540x960"
stop_game
echo "PASSED"
