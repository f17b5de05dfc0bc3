#!/usr/bin/env python3
"""Address labels from a vCard file to PDF through the engine's address-book
data source (build/release/bench/address_labels), beside ReportLab with a
plain vCard reader (bench/address_labels_reportlab.py), in the same run: each
a fresh child process, interleaved, medians of ROUNDS. The books come from
tests/tools/make_address_book.py; the two PDFs' texts (pdftotext) are
compared line by line. Installs Debian's ReportLab when no interpreter here
has it. With --before, another build's program (the same program before a
change) runs in the same rounds, so a change is measured beside ReportLab in
one run, under one load.

    bench/address_labels_bench.py BUILD_DIR [--before OTHER_BUILD_DIR] [--cards 10000 100000] [--rounds 3]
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


def measured(command):
    """Wall seconds, peak resident MiB, the child's own (read, print) seconds
    its peak resident MiB once the book was read and its processor seconds
    (user and system: on a loaded machine the figure to compare)."""
    begin = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - begin
    out, err = child.stdout.read().decode(), child.stderr.read().decode(errors="replace")
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command[0]} failed: {err}")
    read, printed, read_peak = out.split()
    cpu = usage.ru_utime + usage.ru_stime
    return wall, usage.ru_maxrss / 1024, float(read), float(printed), float(read_peak), cpu


def text_lines(pdf):
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, check=True).stdout.decode()
    return [line.strip() for line in text.splitlines() if line.strip()]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--cards", type=int, nargs="+", default=[10_000, 100_000])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--before", help="another build directory whose program runs in the same rounds")
    args = parser.parse_args()
    engines = {"Quivera": Path(args.build_dir) / "bench" / "address_labels"}
    if args.before:
        engines["Quivera before"] = Path(args.before) / "bench" / "address_labels"
    for engine in engines.values():
        if not engine.exists():
            sys.exit(f"{engine} is not built (cmake --build --preset release --target address_labels)")
    reportlab_python = python_with("reportlab", "python3-reportlab")
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        for cards in args.cards:
            book = Path(folder) / f"book-{cards}.vcf"
            subprocess.run([sys.executable, str(HERE.parent / "tests/tools/make_address_book.py"), "--cards",
                            str(cards), str(book)], check=True)
            outputs = {name: str(Path(folder) / f"{name}-{cards}.pdf") for name in [*engines, "ReportLab"]}
            commands = {name: [str(engine), str(book), outputs[name]] for name, engine in engines.items()}
            commands["ReportLab"] = [reportlab_python, str(HERE / "address_labels_reportlab.py"), str(book),
                                     outputs["ReportLab"]]
            samples = {name: [] for name in commands}
            for _ in range(args.rounds):
                for name, command in commands.items():
                    samples[name].append(measured(command))
            reference = text_lines(outputs["ReportLab"])
            for name in engines:
                if text_lines(outputs[name]) != reference:
                    sys.exit(f"the labels of {cards:,} cards differ between {name} and ReportLab")
            for name, runs in samples.items():
                rows.append((f"{cards:,}", name, *(statistics.median(r[i] for r in runs) for i in range(6))))
    print(f"load average: {os.getloadavg()[0]:.2f}; medians of {args.rounds}; every program's labels have ReportLab's text\n")
    print("| cards | run | whole process s | processor s | reading s | printing s | peak MiB | of which the book read MiB |")
    print("|---|---|---|---|---|---|---|---|")
    for cards, name, wall, peak, read, printed, read_peak, cpu in rows:
        print(f"| {cards} | {name} | {wall:.2f} | {cpu:.2f} | {read:.2f} | {printed:.2f} | {peak:.0f} | {read_peak:.0f} |")


if __name__ == "__main__":
    main()
