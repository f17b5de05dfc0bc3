#!/usr/bin/env python3
"""Whole-process launch of the application beside the same application
without plug-ins and a bare program that only loads the same shared
libraries. The application runs headless from a copy of the application
folder that holds 30 fixture plug-in bundles, and from a copy that holds
none: it launches (frameworks, plug-ins, preferences, samples menus,
documents, panels), reaches idle, and quits. Each row is the median of ROUNDS
interleaved runs, so load from other work on the machine falls on all.

    bench/launch_bench.py BUILD_DIR [--rounds 21] [--display]

With --display, the same application folder launches on a private Xvfb
instead, timed by bench/launch/display_watch.c from its start to its menu bar
and tool box drawn (and to its first window mapped), beside a bare SDL2
program's one window drawn (bench/launch/bare_sdl_window.c), alone and with
our libraries preloaded.

BUILD_DIR is the release build (build/release).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def run(command, env):
    """Wall and processor (user + system) seconds of one child process: on a
    machine loaded past its processors, wall time is mostly waiting."""
    begin = time.perf_counter()
    child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    err = child.stderr.read()
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - begin
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command[0]} failed: {err.decode(errors='replace')}")
    return wall, usage.ru_utime + usage.ru_stime


def display_rows(build, app, app_without_plugins, rounds):
    """Medians of the first window mapped and the windows drawn, in ms, on a private Xvfb."""
    watch = build / "bench" / "display_watch"
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        display = ":" + xvfb.stdout.readline().decode().strip()
        with tempfile.TemporaryDirectory() as home:
            env = dict(os.environ, DISPLAY=display, QUIVERA_HOME=home)
            env.pop("QUIVERA_HEADLESS", None)
            bare = [str(watch), "Bare", str(build / "bench" / "bare_sdl_window")]
            # The same bare window with our libraries loaded, relocated and
            # their classes registered before it starts: what loading them costs.
            with_libraries = dict(env, LD_PRELOAD=str(build / "Quivera.app" / "lib" / "libQuiveraShell.so"))
            commands = {"app": ([str(watch), "Window,Tools", str(app)], env),
                        "app without plug-ins": ([str(watch), "Window,Tools", str(app_without_plugins)], env),
                        "bare": (bare, env), "bare with libraries": (bare, with_libraries)}
            for first in ("app", "app without plug-ins"):
                subprocess.run(commands[first][0], env=env, stdout=subprocess.DEVNULL, check=True)
            times = {name: [] for name in commands}
            for _ in range(rounds):
                for name, (command, command_env) in commands.items():
                    out = subprocess.run(command, env=command_env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                         check=True).stdout.split()
                    times[name].append((float(out[0]), float(out[1])))
    finally:
        xvfb.kill()
        xvfb.wait()
    return {name: [statistics.median(t[i] for t in runs) for i in (0, 1)] for name, runs in times.items()}


def fixture(build):
    """The fixture application, the same without plug-ins, the bare program
    and the fixture's plug-ins; exits when a plug-in lacks its code."""
    app = build / "bench" / "LaunchFixture.app" / "bin" / "quivera"
    app_without_plugins = build / "bench" / "LaunchFixtureWithoutPlugIns.app" / "bin" / "quivera"
    bare = build / "bench" / "launch_bare"
    plugins = list((app.parent.parent / "PlugIns").glob("*.qvui"))
    missing = [p.name for p in plugins if not (p / (p.stem + ".so")).exists()]
    if missing:
        sys.exit(f"plug-ins without their code (build the launch_fixture target): {', '.join(missing)}")
    if (app_without_plugins.parent.parent / "PlugIns").exists() or not app_without_plugins.exists():
        sys.exit(f"{app_without_plugins.parent.parent} must hold the program and no plug-ins (build launch_fixture)")
    return app, app_without_plugins, bare, plugins


def headless_rows(app, app_without_plugins, bare, rounds):
    """Medians of wall and processor ms of the headless launches and of the bare program."""
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, QUIVERA_HEADLESS="1", QUIVERA_HOME=home)
        programs = {"app": app, "app without plug-ins": app_without_plugins, "bare": bare}
        # The first launch opens the welcome document; the others are ordinary ones.
        run([str(app)], env)
        run([str(app_without_plugins)], env)
        times = {name: [] for name in programs}
        for _ in range(rounds):
            for name, program in programs.items():
                times[name].append(run([str(program)], env))
    return {name: [statistics.median(run[i] for run in runs) * 1000 for i in (0, 1)] for name, runs in times.items()}


def print_load(load_before):
    print("load average (1, 5, 15 min) before: %.1f %.1f %.1f, after: %.1f %.1f %.1f on %d processors"
          % (*load_before, *os.getloadavg(), os.cpu_count()))
    print()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=Path)
    parser.add_argument("--rounds", type=int, default=21)
    parser.add_argument("--display", action="store_true")
    args = parser.parse_args()
    app, app_without_plugins, bare, plugins = fixture(args.build)
    load_before = os.getloadavg()
    if args.display:
        medians = display_rows(args.build, app, app_without_plugins, args.rounds)
        print_load(load_before)
        print("| launch on a display | median ms to first window mapped | median ms to drawn |")
        print("|---|---|---|")
        print(f"| quivera with {len(plugins)} fixture plug-ins, menu bar and tool box | {medians['app'][0]:.1f} | "
              f"{medians['app'][1]:.1f} |")
        without = medians['app without plug-ins']
        print(f"| quivera without plug-ins | {without[0]:.1f} | {without[1]:.1f} |")
        print(f"| {len(plugins)} plug-ins against none | {medians['app'][0] / without[0]:.2f}x | "
              f"{medians['app'][1] / without[1]:.2f}x |")
        print(f"| bare SDL2 window | {medians['bare'][0]:.1f} | {medians['bare'][1]:.1f} |")
        with_libraries = medians['bare with libraries']
        print(f"| bare SDL2 window with our libraries preloaded | {with_libraries[0]:.1f} | {with_libraries[1]:.1f} |")
        print(f"| quivera against the bare window | | {medians['app'][1] / medians['bare'][1]:.2f}x "
              f"(libraries alone {with_libraries[1] / medians['bare'][1]:.2f}x) |")
        return
    medians = headless_rows(app, app_without_plugins, bare, args.rounds)
    print_load(load_before)
    print("| launch to idle and quit | median wall ms | median processor ms |")
    print("|---|---|---|")
    print(f"| quivera with {len(plugins)} fixture plug-ins | {medians['app'][0]:.1f} | {medians['app'][1]:.1f} |")
    without = medians['app without plug-ins']
    print(f"| quivera without plug-ins | {without[0]:.1f} | {without[1]:.1f} |")
    print(f"| {len(plugins)} plug-ins against none | {medians['app'][0] / without[0]:.2f}x | "
          f"{medians['app'][1] / without[1]:.2f}x |")
    print(f"| bare program, same shared libraries | {medians['bare'][0]:.1f} | {medians['bare'][1]:.1f} |")
    print(f"| quivera with plug-ins against the bare program | {medians['app'][0] / medians['bare'][0]:.2f}x | {medians['app'][1] / medians['bare'][1]:.2f}x |")


if __name__ == "__main__":
    main()
