#!/usr/bin/env bash
# Runs the bot on every level with seeds 1, 2 and 3 and prints per level how often it reached
# the distance end (the challenge trigger or a win) and how many game overs came first.
#
#   tools/bot_report.sh [path/to/balloon-flight] [seconds per run]
#
# A run starts at its level (--level N) and plays on from there; only the first level counts.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$root/build/src/app/balloon-flight}"
seconds="${2:-150}"
seeds=(1 2 3)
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

run() {  # level seed -> writes $work/L-S.json
  local level=$1 seed=$2
  "$game" --headless --level "$level" --seed "$seed" --autoplay --seconds "$seconds" \
    --data-dir "$work/data-$level-$seed" --state-out "$work/$level-$seed.json" >"$work/$level-$seed.log" 2>&1 || true
}

jobs_max="$(nproc 2>/dev/null || echo 4)"
for entry in $levels; do
  level=${entry%%:*}
  for seed in "${seeds[@]}"; do
    while (( $(jobs -rp | wc -l) >= jobs_max )); do wait -n || true; done
    run "$level" "$seed" &
  done
done
wait

python3 - "$work" "${seeds[*]}" $levels <<'PY'
import json, os, sys
work, seeds, levels = sys.argv[1], sys.argv[2].split(), sys.argv[3:]
print(f"{'level':>5}  {'name':<10} {'reached':>7}  {'success':>7}  game overs before the end (per seed)")
total = ok_levels = 0
for entry in levels:
    lv, name = entry.split(":", 1)
    reached, before = 0, []
    for s in seeds:
        path = os.path.join(work, f"{lv}-{s}.json")
        try:
            st = json.load(open(path))
        except (OSError, ValueError):
            before.append("crash")
            continue
        first = st.get("gameOversBeforeFirstEnd")
        if (st.get("distanceEnds") or 0) > 0 and first is not None:
            reached += 1
            before.append(str(first))
        else:
            before.append(f"-({st.get('gameOvers')})")
    total += 1
    ok_levels += reached > 0
    attempts = sum(int(b) + 1 for b in before if b.isdigit()) + sum(
        int(b[2:-1]) for b in before if b.startswith("-(") and b[2:-1].isdigit())
    rate = reached / attempts if attempts else 0.0
    print(f"{lv:>5}  {name:<10} {reached:>3}/{len(seeds):<3}  {rate:>6.0%}   {' '.join(before)}")
print(f"levels reached with at least one seed: {ok_levels}/{total}")
sys.exit(0 if ok_levels == total else 1)
PY
