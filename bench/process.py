#!/usr/bin/env python3
"""Process-level figures of the release game for bench/README.md: start-up to the menu, peak
memory (headless at the menu and through a mission; windowed at the menu under Xvfb when it is
installed), the cores the windowed menu keeps busy with and without the frame cap, and install
size. Prints one line per figure.

Start-up is the wall time from starting the process until it logs that the menu scene
("Splash") loaded. Headless frames run as fast as they can on a fixed frame time, so the game's
own waits (splash and loading timers, counted in game time) pass in a few frames; with
--fixed-dt 0.3333 (the engine's longest frame) they take the fewest frames there can be, which
leaves the engine's own cost: starting, reading and building scenes, the frames themselves.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

MENU_LINE = 'Scene "Splash" loaded'


def run_to_menu(command, env, linger=0.0):
    """Seconds from start to the menu line, and the peak RSS in MB, then kills the process."""
    started = time.monotonic()
    game = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
    reached = None
    for line in game.stderr:
        if MENU_LINE in line:
            reached = time.monotonic() - started
            break
    if reached is not None and linger:
        time.sleep(linger)  # let the menu settle (first frames, textures) before reading the peak
    game.kill()
    _, _, usage = os.wait4(game.pid, 0)
    game.stderr.close()
    return reached, usage.ru_maxrss / 1024


def cpu_seconds(pid):
    """User plus system CPU time of a process and all its threads so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def menu_cores(command, env, seconds=20.0):
    """Average cores in use at the menu over `seconds`, after a settling second; None if the
    menu never loaded."""
    game = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
    try:
        reached = any(MENU_LINE in line for line in game.stderr)
        # Keep the log pipe drained so the game never blocks on it.
        threading.Thread(target=lambda: [None for _ in game.stderr], daemon=True).start()
        if not reached:
            return None
        time.sleep(1.0)
        start_cpu, start = cpu_seconds(game.pid), time.monotonic()
        time.sleep(seconds)
        return (cpu_seconds(game.pid) - start_cpu) / (time.monotonic() - start)
    finally:
        game.kill()
        game.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bin", required=True, help="the release build's bin folder")
    parser.add_argument("--content", required=True)
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()
    exe = os.path.join(args.bin, "trailhaul")
    work = tempfile.mkdtemp(prefix="trailhaul-process-bench-")
    settings = os.path.join(work, "net.json")
    with open(settings, "w") as f:
        f.write('{"net": {"reachability": "local"}}\n')
    uncapped = os.path.join(work, "uncapped.json")
    with open(uncapped, "w") as f:
        f.write('{"net": {"reachability": "local"}, "render": {"maxFps": 0}}\n')
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=os.path.join(work, "data"))

    def game(*extra, prefs="prefs.db", settings_file=settings):
        return [exe, "--prefs", os.path.join(work, prefs), "--settings", settings_file, *extra]

    try:
        for dt, what in (("0.016666667", "1/60 s frames"), ("0.3333", "0.3333 s frames (game waits near zero)")):
            times = [run_to_menu(game("--headless", "--fixed-dt", dt), env)[0] for _ in range(args.runs)]
            if None in times:
                print("start-up: the menu never loaded", file=sys.stderr)
                return 1
            print(f"start to menu, headless, {what}: median {statistics.median(times) * 1000:.0f} ms, "
                  f"max {max(times) * 1000:.0f} ms over {args.runs} runs")

        _, menu_mb = run_to_menu(game("--headless"), env, linger=1.0)
        print(f"peak memory, headless at the menu: {menu_mb:.1f} MB")
        mission = subprocess.Popen(game("--headless", "--autoplay", prefs="mission.db"), stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, text=True, env=env)
        result = mission.stdout.read().strip()
        _, _, usage = os.wait4(mission.pid, 0)
        print(f"peak memory, headless through mission 1 (autoplay): {usage.ru_maxrss / 1024:.1f} MB ({result})")

        if shutil.which("Xvfb"):
            display = f":{100 + os.getpid() % 800}"
            server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                time.sleep(1.0)
                reached, windowed_mb = run_to_menu(game(), dict(env, DISPLAY=display), linger=3.0)
                print(f"peak memory, windowed at the menu (Xvfb, Mesa software GL): {windowed_mb:.1f} MB"
                      + ("" if reached else " (the menu did not load)"))
                for label, settings_file in (("capped (render.maxFps 60)", settings), ("uncapped", uncapped)):
                    cores = menu_cores(game(settings_file=settings_file), dict(env, DISPLAY=display))
                    print(f"cores in use, windowed at the menu, {label}: "
                          + (f"{cores:.2f} on average over 20 s" if cores is not None else "the menu did not load"))
            finally:
                server.kill()
                server.wait()

        stripped = os.path.join(work, "trailhaul-stripped")
        shutil.copy(exe, stripped)
        subprocess.run(["strip", stripped], check=True)
        content = subprocess.run(["du", "-sb", args.content], capture_output=True, text=True, check=True)
        content_bytes = int(content.stdout.split()[0])
        exe_bytes = os.path.getsize(stripped)
        print(f"install size: {(exe_bytes + content_bytes) / 2**20:.1f} MB "
              f"(executable {exe_bytes / 2**20:.1f} MB stripped, content {content_bytes / 2**20:.1f} MB)")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
