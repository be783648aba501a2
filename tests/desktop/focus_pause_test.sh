#!/usr/bin/env bash
# A flight pauses when its window loses the focus or is minimised, as the phone game pauses in
# the background: the save is written then, and the player comes back to the pause screen with
# the flight as it was. Real X11 focus changes, made with xdotool.
#
#   focus_pause_test.sh path/to/balloon-flight
GAME="$1"
. "$(dirname "$0")/x11.sh"
need_tools Xvfb xdotool xwininfo xprop python3

# Into the first level's flight, with a few balloons tied.
printf '2.0 press Home/TapToPlay\n2.6 tap 0.75 0.45\n3.0 tap 0.7 0.5\n' >"$WORK/fly.txt"
mtime() { stat -c %.9Y "$1/Save/PlayerData.cup" 2>/dev/null; }
state() { python3 -c "import json,sys; s=json.load(open(sys.argv[1])); print(s['currenScreen'], 'lost' if s['isGameover'] else 'flying')" "$1"; }

# wait_screen NAME SCREEN: until the game has opened that screen (its analytics log names every
# screen as it opens, at once), however slowly this machine starts the game.
wait_screen() {
  local i
  for i in $(seq 300); do
    grep -q "\"screen\":\"$2\"" "$WORK/$1/analytics_cloud.jsonl" 2>/dev/null && return
    sleep 0.1
  done
  fail "the game never opened the $2 screen"
}

# start_flight NAME: the game flying on its own data folder, a second into the level.
start_flight() {
  start_game --data-dir "$WORK/$1" --input "$WORK/fly.txt" --fixed-step --seconds 90 --state-out "$WORK/$1.json"
  wait_screen "$1" Hud
  sleep 1.5
}

start_screen 1366x768
root="$(xwininfo -root | awk '/Window id/{print $4}')"

# Without leaving the window the flight goes on: the screen at the end is the HUD.
start_flight stay
stop_game
[ "$(state "$WORK/stay.json")" = "Hud flying" ] || fail "the flight without a focus change ended on: $(state "$WORK/stay.json")"

# The focus goes elsewhere (the desktop), then back.
start_flight focus
before="$(mtime "$WORK/focus")"
[ -n "$before" ] || fail "no save before the focus change"
xdotool windowfocus --sync "$root"
for _ in $(seq 40); do
  [ "$(mtime "$WORK/focus")" != "$before" ] && break
  sleep 0.1
done
[ "$(mtime "$WORK/focus")" != "$before" ] || fail "leaving the window did not write the save"
wait_screen focus Pause
xdotool windowfocus --sync "$WIN"
sleep 1
stop_game
[ "$(state "$WORK/focus.json")" = "Pause flying" ] || fail "after the focus came back the screen is: $(state "$WORK/focus.json")"
echo "focus lost and back: the pause screen, the flight not lost"

# Minimised, then restored (a window manager's business).
if [ -n "$WM" ]; then
  start_flight minimise
  xdotool windowminimize --sync "$WIN" 2>/dev/null
  wait_screen minimise Pause
  xdotool windowactivate --sync "$WIN" 2>/dev/null
  sleep 1
  stop_game
  [ "$(state "$WORK/minimise.json")" = "Pause flying" ] || fail "after minimising the screen is: $(state "$WORK/minimise.json")"
  echo "minimised and restored: the pause screen, the flight not lost"
else
  echo "note: no window manager, so no minimising to check"
fi
echo "PASSED"
