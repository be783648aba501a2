#!/usr/bin/env bash
# scripts/play without a display: the bot's demo runs on a temporary save, leaves the player's
# data folder (XDG_DATA_HOME) and the temp folder as they were, and ends with one line saying
# what it played.
#
#   demo_test.sh path/to/balloon-flight path/to/scripts/play
GAME="$1"
PLAY="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}

# A player's data: a save and settings of their own.
mkdir -p "$WORK/home" "$WORK/tmp" "$WORK/xdg/balloon-flight/Save"
echo "the player's save" >"$WORK/xdg/balloon-flight/Save/PlayerData.cup"
echo '{"format": 1, "values": {}}' >"$WORK/xdg/balloon-flight/settings.json"
# Every file and folder with its size and time, and the save's content; the temp folder's own
# time changes with the demo's folder made and removed in it, what it holds must not.
snapshot() {
  (cd "$WORK" && find home xdg -printf '%p %s %T@\n' && find tmp -mindepth 1 && cat xdg/balloon-flight/Save/*) | md5sum
}
before="$(snapshot)"

out="$(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$WORK/home" XDG_DATA_HOME="$WORK/xdg" TMPDIR="$WORK/tmp" \
  BF_PLAY_GAME="$GAME" "$PLAY" --seconds 100 2>&1)" || fail "scripts/play failed: $out"
echo "$out"
[ "$(snapshot)" = "$before" ] || fail "the demo touched the player's folders: $(cd "$WORK" && find home xdg tmp)"
last="$(tail -n1 <<<"$out")"
[[ "$last" =~ ^play:\ demo\ over:\ the\ bot\ won\ [0-9]+\ levels?,\ now\ at\ level\ [0-9]+,\ with\ [0-9]+\ coins?,\ in\ 1\ min\ 40\ s\ of\ play\.$ ]] ||
  fail "the last line is not the demo's summary: $last"
# A bot that plays well for 100 s wins a level and collects coins.
[[ "$last" =~ won\ 0\ levels || "$last" =~ with\ 0\ coins ]] && fail "the summary says the bot did nothing: $last"
[ "$(wc -l <<<"$out")" -le 3 ] || fail "the demo printed more than its notice and its summary"
echo "PASSED"
