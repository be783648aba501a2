#!/usr/bin/env bash
# Long record-and-replay comparison under Xvfb, for runs longer than the tests can afford:
#   1. the bot plays SECONDS in a fixed-step window, recorded; its headless twin (same seed, no
#      window) and the headless replay of the recording must end on the same snapshot, to the
#      last digit;
#   2. the bot plays SECONDS of real time in a window without --fixed-step, recorded with its
#      frame times; the headless replay must end with the same wins, game overs and level (and,
#      as it steps by the recorded frame times, on the same snapshot).
#   tools/replay_check.sh [SECONDS] [SEED] [BINARY]
# BF_WINDOW_CPUS (a taskset CPU list, e.g. 3) pins the windowed runs to fewer cores, so that they
# draw slower than real time, as on a small machine.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_PLAY=${1:-120}
SEED=${2:-2}
BINARY=${3:-build/dev/src/app/balloon-flight}
[ -x "$BINARY" ] || { echo "replay_check: $BINARY: no runner (build it first)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "replay_check: xvfb-run is missing (scripts/setup installs it)" >&2; exit 2; }

work=$(mktemp -d /tmp/bf-replay-check-XXXXXX)
cp "$BINARY" "$work/balloon-flight"
cp -r assets "$work/assets"
run=("$work/balloon-flight" --assets "$work/assets")
window=(xvfb-run -a -s "-screen 0 1280x1024x24")
if [ -n "${BF_WINDOW_CPUS:-}" ]; then window=(taskset -c "$BF_WINDOW_CPUS" "${window[@]}"); fi

# name, then the runner's options; wall seconds go to $work/<name>.wall
play() {
  local name=$1
  shift
  local start
  start=$(date +%s.%N)
  if ! "$@" --data-dir "$work/$name" --state-out "$work/$name.json" >"$work/$name.log" 2>&1; then
    echo "replay_check: the $name run failed (exit $?), see $work/$name.log" >&2
    exit 1
  fi
  echo "$start $(date +%s.%N)" >"$work/$name.wall"
}

bot=(--autoplay --seed "$SEED" --seconds "$SECONDS_TO_PLAY")
play twin "${run[@]}" --headless "${bot[@]}"
play fixed "${window[@]}" "${run[@]}" --fixed-step "${bot[@]}" --record "$work/fixed.rec"
play fixed-replay "${run[@]}" --headless --replay "$work/fixed.rec"
play variable "${window[@]}" "${run[@]}" "${bot[@]}" --record "$work/variable.rec"
play variable-replay "${run[@]}" --headless --replay "$work/variable.rec"

python3 - "$work" "$SECONDS_TO_PLAY" "$SEED" <<'PY'
import json, os, sys
work, seconds, seed = sys.argv[1], sys.argv[2], sys.argv[3]
def load(name):
    with open(os.path.join(work, name + ".json")) as f:
        return json.load(f)
def wall(name):
    with open(os.path.join(work, name + ".wall")) as f:
        start, end = map(float, f.read().split())
    return end - start
exact = ["frame", "gameTime", "levelIndex", "levelName", "currencyCount", "balloons", "hips", "screen",
         "gameOvers", "wins", "distanceEnds", "coinCollected", "interstitialImpressions", "rewardedImpressions"]
outcome = ["wins", "gameOvers", "levelIndex", "distanceEnds"]
def differences(a, b, keys):
    return [f"{k}: {a.get(k)!r} != {b.get(k)!r}" for k in keys if a.get(k) != b.get(k)]
twin, fixed, fixed_replay = load("twin"), load("fixed"), load("fixed-replay")
variable, variable_replay = load("variable"), load("variable-replay")
problems = []
problems += ["fixed-step window vs headless twin: " + d for d in differences(fixed, twin, exact)]
problems += ["fixed-step window vs its replay: " + d for d in differences(fixed, fixed_replay, exact)]
problems += ["variable-step window vs its replay: " + d for d in differences(variable, variable_replay, outcome)]
same_snapshot = not differences(variable, variable_replay, exact)
for p in problems:
    print("replay_check: " + p)
print(f"replay_check: {'FAIL' if problems else 'ok'}: seed {seed}, {seconds} s; fixed-step window "
      f"{wall('fixed'):.0f} s wall (level {fixed.get('levelIndex')}, wins {fixed.get('wins')}, "
      f"game overs {fixed.get('gameOvers')}), twin {wall('twin'):.1f} s, replay {wall('fixed-replay'):.1f} s; "
      f"variable-step window {variable.get('frame')} frames (level {variable.get('levelIndex')}, wins "
      f"{variable.get('wins')}, game overs {variable.get('gameOvers')}), its replay "
      f"{'on the same snapshot' if same_snapshot else 'with the same outcome'}; files in {work}")
sys.exit(1 if problems else 0)
PY
