#!/usr/bin/env python3
"""Soak run: the bot plays headless for HOURS of game time on a fresh data folder, and the game is
closed and reopened every few levels (one process per segment), as a player would.

At the end it checks that every run exited with 0, that no error line was logged, that the peak
resident memory of the runs in the last hour is within 5 % of those in the first hour, that
levelIndex never went back, that coins never went negative and that every restart loaded the save
(the install date stays the same and no save was found damaged), and prints a one-line summary.

    tools/soak.sh HOURS [BINARY]
"""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SEGMENT_SECONDS = 300  # game time between restarts: a few levels
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run_segment(binary, data, index, extra):
    state = os.path.join(data, "..", f"state-{index}.json")
    args = [binary, "--headless", "--autoplay", "--seconds", str(SEGMENT_SECONDS), "--seed", str(index + 1),
            "--data-dir", data, "--state-out", state, "--max-wall-seconds", "600"] + extra
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    out = proc.stdout.read().decode("utf-8", "replace")
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    snapshot = None
    if os.path.exists(state):
        with open(state) as f:
            snapshot = json.load(f)
    return proc.returncode, out, usage.ru_maxrss, snapshot


def main():
    if len(sys.argv) < 2:
        print("usage: tools/soak.sh HOURS [BINARY]", file=sys.stderr)
        return 2
    hours = float(sys.argv[1])
    binary = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build/dev/src/app/balloon-flight")
    if not os.access(binary, os.X_OK):
        print(f"soak: {binary}: no runner (build it first)", file=sys.stderr)
        return 2
    help_text = subprocess.run([binary, "--help"], capture_output=True, text=True).stdout
    extra = ["--debug"] if "--debug" in help_text else []
    work = tempfile.mkdtemp(prefix="bf-soak-")
    data = os.path.join(work, "data")
    # Copies, so that a rebuild or a checkout during the soak changes nothing under the runs.
    shutil.copy2(binary, os.path.join(work, "balloon-flight"))
    binary = os.path.join(work, "balloon-flight")
    shutil.copytree(os.path.join(ROOT, "assets"), os.path.join(work, "assets"))
    extra += ["--assets", os.path.join(work, "assets")]
    segments = max(1, round(hours * 3600 / SEGMENT_SECONDS))
    per_hour = 3600 // SEGMENT_SECONDS
    problems = []
    rss = []
    levels = []
    coins = []
    installs = set()
    wins = game_overs = 0
    started = time.monotonic()
    for i in range(segments):
        code, out, maxrss_kb, snap = run_segment(binary, data, i, extra)
        rss.append(maxrss_kb)
        where = f"run {i + 1}"
        if code != 0:
            problems.append(f"{where} exited with {code}")
        for line in out.splitlines():
            if line.startswith("[error]") or "engine error" in line:
                problems.append(f"{where}: {line.strip()}")
            if re.search(r"previous generation|fail their checksums|CANT SAVE", line):
                problems.append(f"{where}: {line.strip()}")
        if snap is None:
            problems.append(f"{where} wrote no snapshot")
            continue
        level, money = snap.get("levelIndex"), snap.get("currencyCount")
        if levels and level < levels[-1]:
            problems.append(f"{where}: levelIndex went back from {levels[-1]} to {level}")
        if money is None or money < 0:
            problems.append(f"{where}: coins {money}")
        levels.append(level)
        coins.append(money)
        installs.add(snap.get("DateOfInstall"))
        wins += snap.get("wins") or 0
        game_overs += snap.get("gameOvers") or 0
    if len(installs) > 1:
        problems.append(f"the save was not loaded at every restart: install dates {sorted(installs)}")
    first = statistics.median(rss[:per_hour]) / 1024
    last = statistics.median(rss[-per_hour:]) / 1024
    growth = (last - first) / first * 100 if first else 0.0
    if growth >= 5.0:
        problems.append(f"peak resident memory grew {growth:.1f} % from the first hour to the last")
    wall = time.monotonic() - started
    ok = not problems
    for p in problems[:20]:
        print("soak: " + p)
    print(f"soak: {'PASS' if ok else 'FAIL'}: {segments * SEGMENT_SECONDS / 3600:.2f} h of game time in {segments} runs, "
          f"{wall:.0f} s wall ({segments * SEGMENT_SECONDS / wall:.0f}x), levelIndex {levels[0] if levels else '?'}"
          f"->{levels[-1] if levels else '?'}, {wins} wins, {game_overs} game overs, coins {min(coins, default=0)}"
          f"..{max(coins, default=0)}, peak RSS first hour {first:.1f} MB, last hour {last:.1f} MB "
          f"({growth:+.1f} %), {len(problems)} problem(s)")
    if ok:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"soak: the runs' data is kept in {work}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
