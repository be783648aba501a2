#!/usr/bin/env bash
# The difficulty curve, measured: runs every level with the steady tapper (one tap every 2 and
# every 2.5 seconds, seed 1) and with the bot at skills 1, 0.6 and 0.3 (seeds 1, 2 and 3), and
# prints per level how many runs passed: reached the distance end without a game over first.
#
#   tools/bot_report.sh [path/to/balloon-flight] [seconds per run] [--csv FILE]
#
# Runs go four at a time (BOT_REPORT_JOBS to change that). A run starts at its level (--level N);
# only that level counts. Exit status 1 when a level fails at skill 1 with any seed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
csv=""
args=()
while (( $# )); do
  case "$1" in
    --csv) csv="$2"; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
game="${args[0]:-$root/build/dev/src/app/balloon-flight}"
seconds="${args[1]:-120}"
jobs_max="${BOT_REPORT_JOBS:-4}"
[[ -x "$game" ]] || { echo "bot_report: no game binary at $game (give its path)" >&2; exit 2; }
command -v python3 >/dev/null || { echo "bot_report: needs python3 to read the snapshots" >&2; exit 2; }

levels=$(python3 - "$root/assets/scenes/Main.json" <<'PY'
import json, sys
scene = json.load(open(sys.argv[1]))
def find(o):
    for c in o.get("components", []):
        if c.get("type") == "LevelManager":
            return c
    for ch in o.get("children", []):
        r = find(ch)
        if r:
            return r
for o in scene["objects"]:
    lm = find(o)
    if lm:
        # Tutorials, the normal cycle, then the hard pool from countUntilHardLevel on.
        tuto, normal, hard = len(lm["tutoPool"]), len(lm["levelPool"]), len(lm["hardPool"])
        until = lm.get("countUntilHardLevel", 79)
        names = [p.rsplit("/", 1)[-1] for p in lm["tutoPool"] + lm["levelPool"]]
        idx = list(range(tuto + normal)) + list(range(until, until + hard))
        names += [p.rsplit("/", 1)[-1] for p in lm["hardPool"]]
        print(" ".join(f"{i}:{n}" for i, n in zip(idx, names)))
        break
PY
)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {  # level tag seed bot-options... -> writes $work/L-tag-S.json
  local level=$1 tag=$2 seed=$3
  shift 3
  "$game" --headless --level "$level" --seed "$seed" "$@" --seconds "$seconds" \
    --data-dir "$work/data-$level-$tag-$seed" --state-out "$work/$level-$tag-$seed.json" \
    >"$work/$level-$tag-$seed.log" 2>&1 || true
  rm -rf "$work/data-$level-$tag-$seed"
}

launch() {
  while (( $(jobs -rp | wc -l) >= jobs_max )); do wait -n || true; done
  run "$@" &
}

for entry in $levels; do
  level=${entry%%:*}
  launch "$level" tap2 1 --autoplay-tapper 2
  launch "$level" tap2.5 1 --autoplay-tapper 2.5
  for skill in 1 0.6 0.3; do
    for seed in 1 2 3; do
      launch "$level" "s$skill" "$seed" --autoplay-skill "$skill"
    done
  done
done
wait

python3 - "$work" "$csv" $levels <<'PY'
import csv, json, os, sys
work, csv_path, levels = sys.argv[1], sys.argv[2], sys.argv[3:]
skills = ["1", "0.6", "0.3"]

def result(lv, tag, seed):
    try:
        st = json.load(open(os.path.join(work, f"{lv}-{tag}-{seed}.json")))
    except (OSError, ValueError):
        return None, None
    return st.get("gameOversBeforeFirstEnd") == 0, st.get("firstEndSeconds")

print(f"{'level':>5}  {'name':<9} {'tapper 2s':>9} {'2.5s':>5}  {'skill 1':>7} {'0.6':>5} {'0.3':>5}  {'seconds':>7}")
rows, failing = [], []
for entry in levels:
    lv, name = entry.split(":", 1)
    tapper = ["pass" if result(lv, t, 1)[0] else "fail" for t in ("tap2", "tap2.5")]
    rates, times = {}, []
    for s in skills:
        runs = [result(lv, f"s{s}", seed) for seed in (1, 2, 3)]
        rates[s] = sum(1 for ok, _ in runs if ok)
        if s == "1":
            times = [t for ok, t in runs if ok and t is not None]
    if rates["1"] < 3:
        failing.append(name)
    mean = sum(times) / len(times) if times else float("nan")
    print(f"{lv:>5}  {name:<9} {tapper[0]:>9} {tapper[1]:>5}  {rates['1']:>5}/3 {rates['0.6']:>3}/3 {rates['0.3']:>3}/3  {mean:>7.1f}")
    rows.append([lv, name, tapper[0], tapper[1], rates["1"], rates["0.6"], rates["0.3"], round(mean, 1)])
if csv_path:
    with open(csv_path, "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["level", "name", "tapper2", "tapper2.5", "skill1", "skill0.6", "skill0.3", "seconds1"])
        w.writerows(rows)
print("passed: reached the distance end without a game over first; seconds: play until then at skill 1")
if failing:
    print("fails at skill 1: " + " ".join(failing))
sys.exit(1 if failing else 0)
PY
