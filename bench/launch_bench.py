#!/usr/bin/env python3
"""Whole-process launch of the application beside a bare program that only
loads the same shared libraries. The application runs headless from a copy of
the application folder that holds 27 fixture plug-in bundles besides its own
bundles: it launches (frameworks, plug-ins, preferences, samples menus,
documents, panels), reaches idle, and quits. Each row is the median of ROUNDS
interleaved runs, so load from other work on the machine falls on both.

    bench/launch_bench.py BUILD_DIR [--rounds 21]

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
    begin = time.perf_counter()
    result = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wall = time.perf_counter() - begin
    if result.returncode != 0:
        sys.exit(f"{command[0]} failed: {result.stderr.decode(errors='replace')}")
    return wall


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=Path)
    parser.add_argument("--rounds", type=int, default=21)
    args = parser.parse_args()
    app = args.build / "bench" / "LaunchFixture.app" / "bin" / "quivera"
    bare = args.build / "bench" / "launch_bare"
    plugins = list((app.parent.parent / "PlugIns").glob("*.qvui"))
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, QUIVERA_HEADLESS="1", QUIVERA_HOME=home)
        run([str(app)], env)  # the first launch opens the welcome document; the others are ordinary ones
        times = {"app": [], "bare": []}
        for _ in range(args.rounds):
            times["app"].append(run([str(app)], env))
            times["bare"].append(run([str(bare)], env))
    print(f"| launch to idle and quit ({len(plugins)} fixture plug-ins) | median ms |")
    print("|---|---|")
    print(f"| quivera | {statistics.median(times['app']) * 1000:.1f} |")
    print(f"| bare program, same shared libraries | {statistics.median(times['bare']) * 1000:.1f} |")


if __name__ == "__main__":
    main()
