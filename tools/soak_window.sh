#!/usr/bin/env bash
# Windowed soak under Xvfb: the bot plays MINUTES (default 10) of real time in a window that is
# resized and loses and regains focus (the application pause, which saves) every minute or so;
# the game is quit in the middle of a screen transition, and a restart must find the progress.
#   tools/soak_window.sh [MINUTES] [BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
MINUTES=${1:-10}
BINARY=${2:-build/dev/src/app/balloon-flight}
[ -x "$BINARY" ] || { echo "soak_window: $BINARY: no runner (build it first)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "soak_window: xvfb-run is missing (scripts/setup installs it)" >&2; exit 2; }

work=$(mktemp -d /tmp/bf-soak-window-XXXXXX)
# Copies, so that a rebuild or a checkout meanwhile changes nothing under the runs.
cp "$BINARY" "$work/balloon-flight"
cp -r assets "$work/assets"
run="$work/balloon-flight"
data="$work/data"
extra=()
if "$run" --help | grep -q -- "--debug"; then extra+=(--debug); fi

# The script: a resize every 45 s through a few phone-like sizes, a focus loss of 3 s every 70 s,
# and from the end of the play time on, a quit at the first screen transition.
total=$((MINUTES * 60))
python3 - "$total" >"$work/input.txt" <<'PY'
import sys
total = int(sys.argv[1])
sizes = ["720x1280", "480x854", "600x800", "540x960"]
lines = []
for i, t in enumerate(range(45, total, 45)):
    lines.append((t, f"resize {sizes[i % len(sizes)]}"))
for t in range(70, total, 70):
    lines += [(t, "pause"), (t + 3, "resume")]
lines.append((total, "quit transition"))
for t, what in sorted(lines):
    print(f"{t} {what}")
PY

start=$(date +%s)
set +e
xvfb-run -a -s "-screen 0 1280x1024x24" "$run" --autoplay --assets "$work/assets" --data-dir "$data" --input "$work/input.txt" \
  --state-out "$work/first.json" --screenshot "$work/last.png" --max-wall-seconds $((total + 300)) "${extra[@]}" \
  >"$work/first.log" 2>&1
first=$?
xvfb-run -a -s "-screen 0 1280x1024x24" "$run" --seconds 5 --assets "$work/assets" --data-dir "$data" --state-out "$work/second.json" \
  "${extra[@]}" >"$work/second.log" 2>&1
second=$?
set -e
wall=$(( $(date +%s) - start ))

python3 - "$work" "$first" "$second" "$wall" <<'PY'
import json, os, sys
work, first, second, wall = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
problems = []
def load(name):
    try:
        with open(os.path.join(work, name)) as f:
            return json.load(f)
    except (OSError, ValueError):
        problems.append(f"no snapshot {name}")
        return {}
a, b = load("first.json"), load("second.json")
if first != 0: problems.append(f"the play run exited with {first}")
if second != 0: problems.append(f"the restart exited with {second}")
for name in ("first.log", "second.log"):
    for line in open(os.path.join(work, name), errors="replace"):
        if line.startswith("[error]") or "engine error" in line or "CANT SAVE" in line or "previous generation" in line:
            problems.append(f"{name}: {line.strip()}")
if a and not a.get("isIntransition"): problems.append("the play run did not end inside a screen transition")
for key in ("levelIndex", "currencyCount", "DateOfInstall"):
    if a and b and a.get(key) != b.get(key):
        problems.append(f"the restart found {key} {b.get(key)!r}, the quit left {a.get(key)!r}")
frames, unscaled = a.get("frame", 0), a.get("gameTime", 0)
for p in problems[:20]:
    print("soak_window: " + p)
print(f"soak_window: {'PASS' if not problems else 'FAIL'}: {wall} s wall, {frames} frames "
      f"({frames / max(wall, 1):.0f} per second), levelIndex {a.get('levelIndex')}, {a.get('wins')} wins, "
      f"{a.get('gameOvers')} game overs, coins {a.get('currencyCount')}, quit in a transition on "
      f"{a.get('currenScreen')}, restart found levelIndex {b.get('levelIndex')} and coins {b.get('currencyCount')}; "
      f"files in {work}")
sys.exit(1 if problems else 0)
PY
