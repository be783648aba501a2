# Shared by the desktop tests: a private Xvfb screen (with openbox when installed, so that windows
# get a real frame and title bar), the game's window and its geometry. Sourced, not run.
# A test exits 77 (skipped, with the reason) when the X tools are missing.

need_tools() {
  local t
  for t in "$@"; do
    if ! command -v "$t" >/dev/null 2>&1; then
      echo "SKIPPED: $t is not installed (scripts/setup installs it)"
      exit 77
    fi
  done
}

WORK="$(mktemp -d)"
XVFB_PID=""
WM_PID=""
GAME_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  exit 1
}

# start_screen WxH: a fresh X server of that size, DISPLAY set to it, a window manager on it.
start_screen() {
  stop_screen
  local fd="$WORK/display.$RANDOM"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$fd" >/dev/null 2>&1 &
  XVFB_PID=$!
  local i
  for i in $(seq 200); do
    [ -s "$fd" ] && break
    sleep 0.05
  done
  [ -s "$fd" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$fd")"
  WM=""
  if command -v openbox >/dev/null 2>&1; then
    openbox >/dev/null 2>&1 &
    WM_PID=$!
    WM=openbox
    for i in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
      sleep 0.05
    done
  else
    echo "note: openbox is not installed; the window has no frame"
  fi
}

stop_screen() {
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null && wait "$WM_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  WM_PID=""
  XVFB_PID=""
}

# start_game ARGS...: the game in a window, in the background; sets GAME_PID and WIN.
start_game() {
  "$GAME" --max-wall-seconds 120 "$@" >"$WORK/game.out" 2>&1 &
  GAME_PID=$!
  WIN=""
  local i
  for i in $(seq 200); do
    WIN="$(xdotool search --onlyvisible --name '^Balloon Flight$' 2>/dev/null | head -n1)"
    [ -n "$WIN" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$WIN" ] || { cat "$WORK/game.out"; fail "the game's window did not show"; }
}

# stop_game: asks the game to quit, as closing the window does; fails unless it exits with 0.
stop_game() {
  kill -TERM "$GAME_PID"
  local status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=""
  [ "$status" -eq 0 ] || { cat "$WORK/game.out"; fail "the game exited with $status"; }
}

# The window's own area "x y w h", its frame "left right top bottom", the usable area "x y w h".
client_geometry() {
  xwininfo -id "$WIN" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
                             /^ *Width:/{w=$2} /^ *Height:/{h=$2} END{print x, y, w, h}'
}
frame_extents() {
  local e
  e="$(xprop -id "$WIN" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ,)"
  echo "${e:-0 0 0 0}"
}
usable_area() {
  local a
  a="$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= *//p' | tr -d , | cut -d' ' -f1-4)"
  [ -n "$a" ] || a="0 0 $(xwininfo -root | awk '/^ *Width:/{w=$2} /^ *Height:/{h=$2} END{print w, h}')"
  echo "$a"
}

# wait_geometry "X Y W H": until the window's own area is that (a slow build, such as the
# sanitizer one, answers a key in seconds, not at once); 0 when it came, 1 when it did not.
wait_geometry() {
  local i
  for i in $(seq 100); do
    [ "$(client_geometry)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# wait_settled: until the window has its frame (under a window manager) and keeps its geometry.
wait_settled() {
  local last="" now i
  for i in $(seq 60); do
    now="$(client_geometry) / $(frame_extents)"
    if [ "$now" = "$last" ] && { [ -z "$WM" ] || [ "$(frame_extents)" != "0 0 0 0" ]; }; then
      return
    fi
    last="$now"
    sleep 0.25
  done
  fail "the window kept moving: $now"
}
