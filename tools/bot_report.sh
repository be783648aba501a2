#!/usr/bin/env bash
# The difficulty curve, measured: runs every level with the steady tapper (one tap every 2 and
# every 2.5 seconds, seed 1), the full bot (seeds 1 to 3) and the player profiles new, casual and
# skilled (seeds 1 to 4), and prints per level how many first tries passed (reached the distance
# end without a game over first) and, for the profiles, the mean attempts to pass: the bot retries
# after a game over until the run's seconds are up.
#
#   tools/bot_report.sh [path/to/balloon-flight] [seconds per run] [--csv FILE] [--levels "3 4 5"]
#                       [--work DIR]
#
# --work keeps every run's snapshot in DIR and runs only what DIR does not hold yet: an interrupted
# report carries on where it stopped.
#
# Runs go four at a time (BOT_REPORT_JOBS to change that). A run starts at its level (--level N);
# only that level counts. Exit status 1 when the full bot fails a level with any seed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
csv=""
only=""
keep=""
args=()
while (( $# )); do
  case "$1" in
    --csv) csv="$2"; shift 2 ;;
    --levels) only="$2"; shift 2 ;;
    --work) keep="$2"; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
game="${args[0]:-$root/build/dev/src/app/balloon-flight}"
seconds="${args[1]:-300}"
jobs_max="${BOT_REPORT_JOBS:-4}"
profiles=(new casual skilled)
[[ -x "$game" ]] || { echo "bot_report: no game binary at $game (give its path)" >&2; exit 2; }
command -v python3 >/dev/null || { echo "bot_report: needs python3 to read the snapshots" >&2; exit 2; }

levels=$(python3 - "$root/assets/scenes/Main.json" "$only" <<'PY'
import json, sys
scene = json.load(open(sys.argv[1]))
only = set(sys.argv[2].split())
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
        print(" ".join(f"{i}:{n}" for i, n in zip(idx, names) if not only or str(i) in only))
        break
PY
)

if [[ -n "$keep" ]]; then
  mkdir -p "$keep"
  work="$(cd "$keep" && pwd)"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi

run() {  # level tag seed bot-options... -> writes $work/L-tag-S.json
  local level=$1 tag=$2 seed=$3
  shift 3
  "$game" --headless --level "$level" --seed "$seed" "$@" --seconds "$seconds" \
    --data-dir "$work/data-$level-$tag-$seed" --state-out "$work/$level-$tag-$seed.json" \
    >"$work/$level-$tag-$seed.log" 2>&1 || true
  rm -rf "$work/data-$level-$tag-$seed"
}

launch() {
  [[ ! -s "$work/$1-$2-$3.json" ]] || return 0
  while (( $(jobs -rp | wc -l) >= jobs_max )); do wait -n || true; done
  run "$@" &
}

for entry in $levels; do
  level=${entry%%:*}
  launch "$level" tap2 1 --autoplay-tapper 2
  launch "$level" tap2.5 1 --autoplay-tapper 2.5
  for seed in 1 2 3; do
    launch "$level" bot "$seed" --autoplay
  done
  for profile in "${profiles[@]}"; do
    for seed in 1 2 3 4; do
      launch "$level" "$profile" "$seed" --autoplay-profile "$profile"
    done
  done
done
wait

python3 - "$work" "$csv" "${profiles[*]}" $levels <<'PY'
import csv, json, os, sys
work, csv_path, profiles, levels = sys.argv[1], sys.argv[2], sys.argv[3].split(), sys.argv[4:]
SEEDS = {"bot": (1, 2, 3), **{p: (1, 2, 3, 4) for p in profiles}}

def result(lv, tag, seed):
    """(first try passed, attempts until the first pass or None, seconds to the first pass)"""
    try:
        st = json.load(open(os.path.join(work, f"{lv}-{tag}-{seed}.json")))
    except (OSError, ValueError):
        return False, None, None
    end = st.get("firstEndSeconds")
    overs = st.get("gameOversBeforeFirstEnd")
    if end is None or overs is None:
        return False, None, None
    return overs == 0, overs + 1, end

def attempts(runs):
    got = [a for _, a, _ in runs if a is not None]
    mean = f"{sum(got) / len(got):.1f}" if got else "-"
    # a run that never passed in its time counts apart: "2.5+1" is a mean of 2.5, one never passed
    missing = len(runs) - len(got)
    return mean + (f"+{missing}" if missing else "")

head = f"{'level':>5}  {'name':<9} {'tap 2s':>6} {'2.5s':>5}  {'bot':>4}"
for p in profiles:
    head += f"  {p:>7} {'tries':>6}"
print(head + f"  {'seconds':>7}")
rows, failing = [], []
for entry in levels:
    lv, name = entry.split(":", 1)
    tapper = ["pass" if result(lv, t, 1)[0] else "fail" for t in ("tap2", "tap2.5")]
    bot = [result(lv, "bot", s) for s in SEEDS["bot"]]
    bot_pass = sum(1 for ok, _, _ in bot if ok)
    if bot_pass < len(bot):
        failing.append(name)
    times = [t for ok, _, t in bot if ok]
    mean = sum(times) / len(times) if times else float("nan")
    line = f"{lv:>5}  {name:<9} {tapper[0]:>6} {tapper[1]:>5}  {bot_pass:>2}/{len(bot)}"
    row = [lv, name, tapper[0], tapper[1], bot_pass]
    for p in profiles:
        runs = [result(lv, p, s) for s in SEEDS[p]]
        first = sum(1 for ok, _, _ in runs if ok)
        line += f"  {first:>5}/{len(runs)} {attempts(runs):>6}"
        row += [first, attempts(runs)]
    print(line + f"  {mean:>7.1f}")
    rows.append(row + [round(mean, 1)])
if csv_path:
    with open(csv_path, "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["level", "name", "tapper2", "tapper2.5", "bot"] +
                   [c for p in profiles for c in (p, p + "_attempts")] + ["seconds_bot"])
        w.writerows(rows)
print("first tries passed of 3 (bot) and 4 (profiles); tries: mean attempts to the first pass (+N: runs that never passed)")
for p in profiles:
    normal = [r for r in rows if r[1].startswith("Level_")]
    col = 5 + 2 * profiles.index(p)
    if normal:
        share = sum(r[col] for r in normal) / (4 * len(normal))
        print(f"{p}: normal levels together {100 * share:.0f}% of first tries")
if failing:
    print("fails with the full bot: " + " ".join(failing))
sys.exit(1 if failing else 0)
PY
