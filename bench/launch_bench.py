#!/usr/bin/env python3
"""Whole-process launch of the application beside the same application
without plug-ins and a bare program that only loads the same shared
libraries. The application runs headless from a copy of the application
folder that holds 30 fixture plug-in bundles, from a copy of that whose
plug-ins do not list their classes (so all 30 load at launch, as before
they could wait), and from a copy that holds none: it launches (frameworks, plug-ins, preferences, samples menus,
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
import plistlib
import shutil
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


def display_rows(build, apps, rounds):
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
            commands = {name: ([str(watch), "Window,Tools", str(program)], env) for name, program in apps.items()}
            commands.update({"bare": (bare, env), "bare with libraries": (bare, with_libraries)})
            for name in apps:
                subprocess.run(commands[name][0], env=env, stdout=subprocess.DEVNULL, check=True)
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


def headless_rows(apps, bare, rounds):
    """Medians of wall and processor ms of the headless launches and of the bare program."""
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, QUIVERA_HEADLESS="1", QUIVERA_HOME=home)
        programs = dict(apps, bare=bare)
        # The first launch opens the welcome document; the others are ordinary ones.
        for program in apps.values():
            run([str(program)], env)
        times = {name: [] for name in programs}
        for _ in range(rounds):
            for name, program in programs.items():
                times[name].append(run([str(program)], env))
    return {name: [statistics.median(run[i] for run in runs) * 1000 for i in (0, 1)] for name, runs in times.items()}


def eager_copy(app, folder):
    """A copy of the fixture application whose plug-ins do not list their
    classes, so that it loads every one at launch, as before they could wait."""
    copy = Path(folder) / "LaunchFixtureEager.app"
    shutil.copytree(app.parent.parent, copy, symlinks=True)
    for info_path in (copy / "PlugIns").glob("*.qvui/Info.plist"):
        with open(info_path, "rb") as file:
            info = plistlib.load(file)
        info.pop("QVBundleClasses", None)
        with open(info_path, "wb") as file:
            plistlib.dump(info, file)
    return copy / "bin" / "quivera"


def print_rows(title, medians, columns, plugins):
    """The application's rows and its ratios: with the plug-ins against none."""
    print(f"| {title} | {columns[0]} | {columns[1]} |")
    print("|---|---|---|")
    names = {"app": f"quivera with {plugins} fixture plug-ins",
             "app loading at launch": f"quivera with {plugins} fixture plug-ins loaded at launch (class lists removed)",
             "app without plug-ins": "quivera without plug-ins"}
    for name, label in names.items():
        print(f"| {label} | {medians[name][0]:.1f} | {medians[name][1]:.1f} |")
    without = medians["app without plug-ins"]
    for name in ("app", "app loading at launch"):
        print(f"| {names[name]}, against none | {medians[name][0] / without[0]:.2f}x | "
              f"{medians[name][1] / without[1]:.2f}x |")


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
    with tempfile.TemporaryDirectory() as folder:
        apps = {"app": app, "app loading at launch": eager_copy(app, folder),
                "app without plug-ins": app_without_plugins}
        load_before = os.getloadavg()
        if args.display:
            medians = display_rows(args.build, apps, args.rounds)
        else:
            medians = headless_rows(apps, bare, args.rounds)
    print_load(load_before)
    if args.display:
        print_rows("launch on a display, menu bar and tool box", medians,
                   ("median ms to first window mapped", "median ms to drawn"), len(plugins))
        print(f"| bare SDL2 window | {medians['bare'][0]:.1f} | {medians['bare'][1]:.1f} |")
        with_libraries = medians['bare with libraries']
        print(f"| bare SDL2 window with our libraries preloaded | {with_libraries[0]:.1f} | {with_libraries[1]:.1f} |")
        print(f"| quivera against the bare window | | {medians['app'][1] / medians['bare'][1]:.2f}x "
              f"(libraries alone {with_libraries[1] / medians['bare'][1]:.2f}x) |")
        return
    print_rows("launch to idle and quit", medians, ("median wall ms", "median processor ms"), len(plugins))
    print(f"| bare program, same shared libraries | {medians['bare'][0]:.1f} | {medians['bare'][1]:.1f} |")
    print(f"| quivera with plug-ins against the bare program | {medians['app'][0] / medians['bare'][0]:.2f}x | "
          f"{medians['app'][1] / medians['bare'][1]:.2f}x |")


if __name__ == "__main__":
    main()
