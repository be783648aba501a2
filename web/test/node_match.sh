#!/usr/bin/env bash
# The node build against the native runner: a bot run with the same seed, and a recording made
# natively and replayed under node, end on the same level with the same wins. Positions and
# coins are compared and reported but not required to match: the browser's C library (musl)
# rounds sin, cos, tan, atan2, ... differently from glibc in the last bit, and a physics run of
# minutes amplifies that (docs/web.md).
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

compare() {  # label, native snapshot, node snapshot, fields ("" = all)
  python3 - "$@" <<'PY'
import json, sys
label, a, b, fields = sys.argv[1], json.load(open(sys.argv[2])), json.load(open(sys.argv[3])), sys.argv[4]
keys = fields.split(",") if fields else sorted(set(a) | set(b))
diff = [k for k in keys if a.get(k) != b.get(k)]
shown = {k: a.get(k) for k in (fields.split(",") if fields else ["levelIndex", "currencyCount", "wins", "hips"])}
if diff:
    for k in diff:
        print(f"  {k}: native {json.dumps(a.get(k))} node {json.dumps(b.get(k))}")
    if label.endswith("(reported)"):
        print(f"note {label}: {len(diff)} field(s) differ in the last bits' wake")
        sys.exit(0)
    print(f"FAIL {label}: {len(diff)} field(s) differ")
    sys.exit(1)
print(f"ok   {label}: {json.dumps(shown)}")
PY
}

fail=0
for seed in 1 7; do
  "$NATIVE" "${common[@]}" --autoplay --seed $seed --seconds "$SECONDS_RUN" --data-dir "$T/n$seed" --state-out "$T/n$seed.json"
  node "$NODEJS" "${common[@]}" --autoplay --seed $seed --seconds "$SECONDS_RUN" --data-dir "$T/w$seed" --state-out "$T/w$seed.json"
  compare "bot seed $seed, $SECONDS_RUN s" "$T/n$seed.json" "$T/w$seed.json" levelIndex,wins,frame,screen || fail=1
  compare "bot seed $seed, $SECONDS_RUN s (reported)" "$T/n$seed.json" "$T/w$seed.json" currencyCount,hips
done

# A recording made natively (the bot playing, so taps, presses and the clock are all in it).
"$NATIVE" "${common[@]}" --autoplay --seed 3 --seconds 90 --data-dir "$T/rn" --record "$T/run.rec" --state-out "$T/rec.json"
node "$NODEJS" "${common[@]}" --replay "$T/run.rec" --data-dir "$T/rw" --state-out "$T/replay.json"
compare "native recording replayed under node" "$T/rec.json" "$T/replay.json" levelIndex,wins,frame,TotalSessions,DateOfInstall || fail=1
compare "native recording replayed under node (reported)" "$T/rec.json" "$T/replay.json" currencyCount,hips
if [ $fail -ne 0 ]; then
  echo "0 passed, 1 failed"
  exit 1
fi
echo "node: 3 passed, 0 failed"
