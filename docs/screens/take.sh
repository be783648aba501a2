#!/usr/bin/env bash
# Takes every picture of the README again, exactly: fixed-step windowed runs (under xvfb-run when
# there is no display), each on a fresh data folder, with the seed given.
#
#   docs/screens/take.sh [path/to/balloon-flight] [picture ...]     (default: every picture)
#
# A fixed-step run is as deterministic as a headless one, so the same build on the same GL
# draws the same pixels; llvmpipe under Xvfb is what the committed pictures were taken with.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
game="${1:-$root/build/dev/src/app/balloon-flight}"
shift || true
[[ -x "$game" ]] || { echo "take.sh: no game binary at $game (give its path)" >&2; exit 2; }
run=()
[[ -n "${DISPLAY:-}" ]] || run=(xvfb-run -a -s "-screen 0 1280x1024x24")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# name: the options of its run (the screenshot is taken at the end of the run)
declare -A shots=(
  [home]="--seconds 2"
  [flight]="--autoplay --level 3 --seconds 14"
  [distance-run]="--autoplay --level 1 --seconds 41.5"
  [win]="--autoplay --level 1 --seconds 49.1"
  [win-new-item]="--autoplay --level 1 --seconds 48.5"
  [game-over]="--autoplay-tapper 2 --level 6 --seconds 43"
  [pause]="--input $here/input/pause.txt --seconds 6.5"
  [settings]="--input $here/input/settings.txt --seconds 3"
  [shop]="--input $here/input/shop.txt --seconds 3"
  [daily-badge]="--level 3 --seconds 2"
  [daily-waiting]="--level 3 --input $here/input/daily.txt --seconds 3"
  [daily-claimed]="--level 3 --input $here/input/daily-claim.txt --seconds 6"
  [rewarded-ad]="--input $here/input/rewarded-ad.txt --seconds 11"
  [banner-home]="--seconds 4"
  [consent]="--consent-applies --seconds 3"
  [home-fr]="--language French --seconds 2.2"
  [home-de]="--language German --seconds 2.2"
  [win-fr]="--language French --autoplay --level 0 --seconds 44.3"
  [win-de]="--language German --autoplay --level 0 --seconds 44.3"
  [settings-fr]="--language French --input $here/input/settings.txt --seconds 3"
  [settings-de]="--language German --input $here/input/settings.txt --seconds 3"
  [settings-more-de]="--language German --input $here/input/more.txt --seconds 4"
  [shop-de]="--language German --input $here/input/shop.txt --seconds 3"
  [start]="--level 3 --input $here/input/start.txt --seconds 3.2"
  [start-de]="--language German --level 3 --input $here/input/start.txt --seconds 3.2"
  [revive]="--autoplay-tapper 2 --level 6 --input $here/input/revive.txt --seconds 50.6"
  [revive-de]="--language German --autoplay-tapper 2 --level 6 --input $here/input/revive.txt --seconds 50.6"
  [credits]="--language French --input $here/input/credits.txt --seconds 12"
  [button-bounce]="--language French --input $here/input/credits.txt --seconds 4.05"
  # the level pictures, in docs/levels
  [level-02]="--autoplay --level 4 --seconds 24"
  [level-11]="--autoplay --level 13 --seconds 12.5"
  [hard-04]="--autoplay --level 82 --seconds 19.5"
  [level-14]="--autoplay --level 16 --seconds 11.5"
  [level-26]="--autoplay --level 28 --seconds 20"
  [hard-10]="--autoplay --level 88 --seconds 32"
)
names=("$@")
# Default: every picture of the table above.
[[ ${#names[@]} -gt 0 ]] || mapfile -t names < <(printf '%s\n' "${!shots[@]}" | sort)
for name in "${names[@]}"; do
  [[ -n "${shots[$name]:-}" ]] || { echo "take.sh: no picture named $name" >&2; exit 2; }
  # shellcheck disable=SC2086  # the options are words
  out="$here/$name.png"
  [[ $name != level-* && $name != hard-* ]] || out="$root/docs/levels/$name.png"
  "${run[@]}" "$game" --fixed-step --seed 1 ${shots[$name]} --data-dir "$work/$name" \
    --screenshot "$out" >"$work/$name.log" 2>&1 || { cat "$work/$name.log" >&2; exit 1; }
  echo "${out#"$root"/}"
done
