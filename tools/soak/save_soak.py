#!/usr/bin/env python3
"""Saves under fire: runs the game headless (autoplay plus --soak-log, which commits progress
every frame and logs each commit after it returns), kills it with SIGKILL at a random moment,
and checks that the save still opens and holds every value the log says was committed. Repeats
KILLS times on the same save, so the store keeps growing and checkpointing under the kills.

A value committed but not yet logged when the kill came is not a loss: the store may be ahead
of the log, never behind it. Each step's keys are written once, so they must read exactly as
logged; the step counter "SoakNext" is overwritten every step and may run ahead of its last log
line (by one for each kill that came between its commit and its line), but never past the
steps the log shows begun.
"""
import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import time


def read_log(path):
    expected = {}
    with open(path, encoding="utf-8") as log:
        for line in log:
            if not line.endswith("\n"):
                break  # a line cut by the kill; the writer writes each in one call
            key, kind, value = line.rstrip("\n").split("\t")
            expected[key] = (kind, value)
    return expected


def read_store(tool, prefs):
    listed = subprocess.run([tool, prefs, "list"], capture_output=True, text=True)
    if listed.returncode != 0:
        return None, listed.stderr.strip()
    store = {}
    for line in listed.stdout.splitlines():
        key, kind, value = line.split("\t", 2)
        store[key] = (kind, value)
    return store, ""


def losses(expected, store):
    """Logged commits the store does not hold (see the module's note on the counter)."""
    lost = []
    steps = [int(key.split("_")[1]) for key in expected if key.startswith("SoakInt_")]
    for key, (kind, value) in expected.items():
        held = store.get(key)
        if held == (kind, value):
            continue
        if key == "SoakNext" and held and held[0] == "int" and int(value) < int(held[1]) <= max(steps) + 1:
            continue  # counter commits returned whose log lines a kill cut off
        lost.append(f"{key}: logged {kind} {value!r}, store has {held!r}")
    return lost


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--prefs-tool", required=True)
    parser.add_argument("--kills", type=int, default=1000)
    parser.add_argument("--longest", type=float, default=0.4, help="latest kill, seconds after start")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--keep", help="folder to work in and keep (default: a temporary one)")
    args = parser.parse_args()

    seed = args.seed if args.seed is not None else int(time.time())
    rng = random.Random(seed)
    work = args.keep or tempfile.mkdtemp(prefix="trailhaul-soak-")
    os.makedirs(work, exist_ok=True)
    prefs = os.path.join(work, "prefs.db")
    log = os.path.join(work, "soak.log")
    settings = os.path.join(work, "net.json")
    with open(settings, "w") as f:
        f.write('{"net": {"reachability": "local"}}\n')
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=os.path.join(work, "data"))
    command = [args.exe, "--headless", "--autoplay", "--prefs", prefs, "--settings", settings,
               "--soak-log", log, "--log", os.path.join(work, "game.log")]

    kills = exits = 0
    lost_total = 0
    failures = []
    started = time.monotonic()
    while kills < args.kills:
        game = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        try:
            game.wait(timeout=rng.uniform(0, args.longest))
            exits += 1  # the mission ended first; a run without a kill does not count
        except subprocess.TimeoutExpired:
            game.send_signal(signal.SIGKILL)
            game.wait()
            kills += 1
        store, error = read_store(args.prefs_tool, prefs)
        if store is None:
            failures.append(f"after kill {kills}: the save does not open: {error}")
            break
        lost = losses(read_log(log), store) if os.path.exists(log) else []
        if lost:
            lost_total += len(lost)
            failures.append(f"after kill {kills}: " + "; ".join(lost[:5]))
        moved = [name for name in os.listdir(work) if ".corrupt-" in name]
        if moved:
            failures.append(f"after kill {kills}: the game moved the save aside: {moved}")
            break

    committed = len(read_log(log)) if os.path.exists(log) else 0
    print(f"soak: {kills} kills, {lost_total} losses, {exits} runs ended on their own, "
          f"{committed} logged keys checked after each kill, {time.monotonic() - started:.0f} s, "
          f"seed {seed}, folder {work}")
    for failure in failures[:20]:
        print("soak: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
