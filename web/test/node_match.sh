#!/usr/bin/env bash
# The node build against the native runner: bot runs with the same seed, and a recording made
# natively and replayed under node, end on the same snapshot, positions and coins to the last bit
# (both builds link one libm for that: docs/web.md).
#   web/test/node_match.sh NATIVE_RUNNER [NODE_RUNNER_JS]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
NATIVE=$1
NODEJS=${2:-$ROOT/build/web/balloon-flight-node.js}
SECONDS_RUN=${BF_WEB_MATCH_SECONDS:-150}
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
export LANGUAGE= LC_ALL= LC_MESSAGES= LANG=C.UTF-8
common=(--headless --assets "$ROOT/assets")

compare() {  # label, native snapshot, node snapshot, fields left out (the wall clock's)
  python3 - "$@" <<'PY'
import json, sys
label, a, b, left_out = sys.argv[1], json.load(open(sys.argv[2])), json.load(open(sys.argv[3])), sys.argv[4].split(",")
keys = sorted((set(a) | set(b)) - set(left_out))
diff = [k for k in keys if a.get(k) != b.get(k)]
if diff:
    for k in diff:
        print(f"  {k}: native {json.dumps(a.get(k))} node {json.dumps(b.get(k))}")
    print(f"FAIL {label}: {len(diff)} of {len(keys)} fields differ")
    sys.exit(1)
shown = {k: a.get(k) for k in ["levelIndex", "currencyCount", "wins", "hips"]}
print(f"ok   {label}: all {len(keys)} fields the same, {json.dumps(shown)}")
PY
}

fail=0
for seed in 1 7; do
  "$NATIVE" "${common[@]}" --autoplay --seed $seed --seconds "$SECONDS_RUN" --data-dir "$T/n$seed" --state-out "$T/n$seed.json"
  node "$NODEJS" "${common[@]}" --autoplay --seed $seed --seconds "$SECONDS_RUN" --data-dir "$T/w$seed" --state-out "$T/w$seed.json"
  # The install date is the wall clock at the first start, which two runs cannot share.
  compare "bot seed $seed, $SECONDS_RUN s" "$T/n$seed.json" "$T/w$seed.json" DateOfInstall || fail=1
done

# A recording made natively (the bot playing, so taps, presses and the clock are all in it).
"$NATIVE" "${common[@]}" --autoplay --seed 3 --seconds 90 --data-dir "$T/rn" --record "$T/run.rec" --state-out "$T/rec.json"
node "$NODEJS" "${common[@]}" --replay "$T/run.rec" --data-dir "$T/rw" --state-out "$T/replay.json"
compare "native recording replayed under node" "$T/rec.json" "$T/replay.json" "" || fail=1
if [ $fail -ne 0 ]; then
  echo "0 passed, 1 failed"
  exit 1
fi
echo "node: 3 passed, 0 failed"
