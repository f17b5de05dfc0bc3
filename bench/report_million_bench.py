#!/usr/bin/env python3
"""A report over a million records (sort, break by region and city, a decimal
total per city) through the engine, beside plain Python and pandas doing the
same in the same run. The engine runs three times a round, its records
given three ways: added to a record table, given as one dictionary each (as
a plug-in or script hands them to an in-memory group), and opened from a
saved document (saved once before the rounds; its making time is opening
it). Each is a fresh child process, interleaved, medians of ROUNDS; each
child's lines are compared with the others' (same cities, same
totals). Installs Debian's pandas when no interpreter here has it.

    bench/report_million_bench.py BUILD_DIR [--records 1000000] [--rounds 3] [--before LIBRARY_DIR]

BUILD_DIR is the release build (build/release). --before adds the same
program run with another build's libQuiveraEngineReporting.so (through
LD_LIBRARY_PATH), to compare two builds in one run.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from python_with import python_with

HERE = Path(__file__).resolve().parent


def measured(command, env=None):
    """Wall seconds, peak resident MiB, the child's own (make, report) seconds,
    its number of lines, its peak resident MiB once its records were made and
    its processor seconds (user and system: on a loaded machine the figure
    to compare)."""
    begin = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - begin
    out, err = child.stdout.read().decode(), child.stderr.read().decode(errors="replace")
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command[0]} failed: {err}")
    made, reported, lines, made_peak = out.split()
    cpu = usage.ru_utime + usage.ru_stime
    return wall, usage.ru_maxrss / 1024, float(made), float(reported), int(lines), float(made_peak), cpu


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--records", type=int, default=1_000_000)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--before")
    args = parser.parse_args()
    engine = Path(args.build_dir) / "bench" / "report_million"
    if not engine.exists():
        sys.exit(f"{engine} is not built (cmake --build --preset release --target report_million)")
    pandas_python = python_with("pandas", "python3-pandas")
    reference = str(HERE / "report_million_reference.py")
    with tempfile.TemporaryDirectory() as folder:
        package = str(Path(folder) / "Sales.qvdoc")
        subprocess.run([str(engine), str(args.records), "--save", package], check=True)
        ways = {"Quivera, record table": ["table"], "Quivera, dictionaries": ["dictionaries"],
                "Quivera, saved document": ["document", package]}
        names = [*ways, "plain Python", "pandas"] + (["Quivera before"] if args.before else [])
        outputs = {name: str(Path(folder) / f"{name}.txt") for name in names}
        commands = {
            **{name: [str(engine), str(args.records), outputs[name], *way] for name, way in ways.items()},
            "plain Python": [sys.executable, reference, "plain", str(args.records), outputs["plain Python"]],
            "pandas": [pandas_python, reference, "pandas", str(args.records), outputs["pandas"]],
        }
        environments = {}
        if args.before:
            commands["Quivera before"] = [str(engine), str(args.records), outputs["Quivera before"], "dictionaries"]
            environments["Quivera before"] = {**os.environ, "LD_LIBRARY_PATH": args.before}
        samples = {name: [] for name in commands}
        for _ in range(args.rounds):
            for name, command in commands.items():
                samples[name].append(measured(command, environments.get(name)))
        texts = {name: sorted(Path(path).read_text().splitlines()) for name, path in outputs.items()}
        for name, lines in texts.items():
            if lines != texts["pandas"]:
                sys.exit(f"{name}'s lines differ from pandas's")
    print(f"load average before the last round's end: {os.getloadavg()[0]:.2f}")
    print(f"{args.records:,} records, {len(texts['pandas']):,} lines (same in all), medians of {args.rounds}\n")
    print("| run | whole process s | processor s | making records s | report s | peak MiB | of which the records MiB |")
    print("|---|---|---|---|---|---|---|")
    for name, runs in samples.items():
        wall, peak, made, reported, _, made_peak, cpu = (statistics.median(r[i] for r in runs) for i in range(7))
        print(f"| {name} | {wall:.2f} | {cpu:.2f} | {made:.2f} | {reported:.2f} | {peak:.0f} | {made_peak:.0f} |")


if __name__ == "__main__":
    main()
