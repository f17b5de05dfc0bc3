#!/usr/bin/env python3
"""Side-by-side figures for the readers, the music library, expressions, the
binary writer, documents, address books and the launch, each against its
reference in the same run. Whole-process
work is measured per child (wall clock and peak resident size from wait4),
each child a fresh process, so its first (cold) run is what is timed; each
row is the median of ROUNDS interleaved runs of ours and the references, so
load from other work on the machine falls on both. The load average is
printed before and after. Python runs as the
interpreter that runs this script (sys.executable), never through a shim.

    bench/whole_process.py BUILD_DIR [--rounds 5] [--library FILE] [--only-address-books] [--only-documents] [--only-readers]
        [--only-music-library] [--only-launch]

BUILD_DIR is the release build (build/release). The music library defaults to
the one bench/itunes_bench.cpp makes. Prints a Markdown table.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent
PLISTLIB_LOAD = "import plistlib, sys\nwith open(sys.argv[1], 'rb') as f: plistlib.load(f)"
# vObject keeps every card it reads, as the address book keeps every record.
VOBJECT_READ = ("import sys, vobject\nwith open(sys.argv[1], encoding='utf-8') as f:\n"
                "    cards = list(vobject.readComponents(f))\nprint(len(cards))")


def run(command):
    """Wall seconds, peak resident MiB, standard output and processor seconds
    (user + system) of one child process."""
    begin = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out = child.stdout.read()
    err = child.stderr.read()
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - begin
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command[0]} failed: {err.decode(errors='replace')}")
    return wall, usage.ru_maxrss / 1024, out.decode(), usage.ru_utime + usage.ru_stime


def interleaved(commands, rounds, with_cpu=False):
    """For each named command, the medians of its wall time and peak memory
    (and its processor time, when asked)."""
    samples = {name: [] for name in commands}
    for _ in range(rounds):
        for name, command in commands.items():
            wall, peak, _, cpu = run(command)
            samples[name].append((wall, peak, cpu))
    fields = 3 if with_cpu else 2
    return {name: tuple(statistics.median(s[i] for s in runs) for i in range(fields)) for name, runs in samples.items()}


def google_benchmark(program, pattern):
    out = run([program, f"--benchmark_filter={pattern}", "--benchmark_format=json"])[2]
    return [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]


def vobject_python():
    """An interpreter that has vObject: this one, or Debian's (python3-vobject)."""
    for python in (sys.executable, "/usr/bin/python3"):
        if subprocess.run([python, "-c", "import vobject"], capture_output=True).returncode == 0:
            return python
    sys.exit("Python's vobject is missing: apt-get install python3-vobject")


def cpu_seconds_and_peak(command):
    """CPU seconds (user and system) and peak resident MiB of one child process:
    on a machine loaded past its cores, wall time is mostly waiting."""
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    err = child.stderr.read()
    _, status, usage = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command[0]} failed: {err.decode(errors='replace')}")
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def address_book_rows(bench, rounds):
    """Address books of 20,000 and 100,000 cards (tests/tools/make_address_book.py)
    read by the book and by vObject, each a whole process: wall and CPU time,
    medians of interleaved runs."""
    python, rows, cpu_figures = vobject_python(), [], {}
    for cards in (20_000, 100_000):
        book = Path(f"/tmp/quivera-address-book-{cards}.vcf")
        if not book.exists():
            subprocess.run([sys.executable, str(SOURCE / "tests/tools/make_address_book.py"), "--cards", str(cards),
                            str(book)], check=True)
        commands = {"ours": [str(bench / "address_book_open"), str(book)],
                    "vobject": [python, "-c", VOBJECT_READ, str(book)]}
        samples = {name: [] for name in commands}
        for _ in range(rounds):
            for name, command in commands.items():
                begin = time.perf_counter()
                cpu, peak = cpu_seconds_and_peak(command)
                samples[name].append((time.perf_counter() - begin, cpu, peak))
        (ours, ours_cpu, ours_mem), (py, py_cpu, py_mem) = (
            tuple(statistics.median(s[i] for s in samples[name]) for i in range(3)) for name in commands)
        cpu_figures[cards] = ours_cpu
        growth = f"; {ours_cpu / cpu_figures[20_000]:.1f}x the CPU time of 20,000" if cards != 20_000 else ""
        rows.append((f"read an address book of {cards:,} cards ({book.stat().st_size / 2**20:.0f} MiB), whole process",
                     f"{ours:.2f} s ({ours_cpu:.2f} s CPU), peak {ours_mem:.0f} MiB",
                     f"vobject {py:.2f} s ({py_cpu:.2f} s CPU), peak {py_mem:.0f} MiB",
                     ">= 8x vobject; peak <= vobject's; linear",
                     f"{py / ours:.1f}x faster ({py_cpu / ours_cpu:.1f}x in CPU time), "
                     f"{ours_mem / py_mem:.2f}x the memory{growth} (load {os.getloadavg()[0]:.0f})"))
    return rows


def step_seconds_and_peak(command):
    """The seconds a document_process step reports for itself (its first,
    cold run), the whole process's wall seconds, its peak resident MiB, the
    MiB the document held (0 for the property-list steps) and the peak's
    growth over the resident MiB when the step began."""
    wall, peak, out, _ = run(command)
    before, held, seconds = (float(field) for field in out.split())
    return seconds, wall, peak, held, peak - before


def document_rows(bench, rounds, graphics=100_000):
    """A document of GRAPHICS graphics saved and opened, each a fresh process,
    beside the binary property-list write and read of the same archive's
    objects: medians of interleaved runs."""
    program = str(bench / "document_process")
    with tempfile.TemporaryDirectory() as folder:
        package = Path(folder) / "large.qvdoc"
        archive = package / "Contents.archive"
        samples = {name: [] for name in ("save", "open", "plist write", "plist read")}
        for _ in range(rounds):
            shutil.rmtree(package, ignore_errors=True)
            samples["save"].append(step_seconds_and_peak([program, "save", str(package), str(graphics)]))
            samples["plist write"].append(step_seconds_and_peak([program, "plist-write", str(archive)]))
            samples["open"].append(step_seconds_and_peak([program, "open", str(package)]))
            samples["plist read"].append(step_seconds_and_peak([program, "plist-read", str(archive)]))
        size_mib = archive.stat().st_size / 2**20
    step, wall, peak, held, added = ({name: statistics.median(s[i] for s in runs) for name, runs in samples.items()}
                                     for i in range(5))
    load = os.getloadavg()[0]
    file_per_graphic = size_mib * 2**20 / graphics
    return [
        (f"memory per graphic of that document",
         f"{held['save'] * 2**20 / graphics:.0f} B built, {held['open'] * 2**20 / graphics:.0f} B opened "
         f"({held['save']:.0f} and {held['open']:.0f} MiB)",
         f"the file's {file_per_graphic:.0f} B per graphic",
         "",
         f"{held['save'] * 2**20 / graphics / file_per_graphic:.1f}x and "
         f"{held['open'] * 2**20 / graphics / file_per_graphic:.1f}x the file's (load {load:.0f})"),
        (f"save a document of {graphics:,} graphics ({size_mib:.0f} MiB archive), fresh process",
         f"{step['save']:.2f} s (process {wall['save']:.2f} s), peak {peak['save']:.0f} MiB "
         f"({peak['save'] / size_mib:.1f}x file; the save adds {added['save']:.0f} MiB, "
         f"{added['save'] / size_mib:.1f}x)",
         f"binary plist write of its objects {step['plist write']:.2f} s, peak {peak['plist write']:.0f} MiB",
         "<= 1.5 s; peak <= 3x file",
         f"{step['save'] / step['plist write']:.1f}x the plist write (load {load:.0f})"),
        (f"open it, fresh process",
         f"{step['open']:.2f} s (process {wall['open']:.2f} s), peak {peak['open']:.0f} MiB "
         f"({peak['open'] / size_mib:.1f}x file)",
         f"binary plist read of its objects {step['plist read']:.2f} s, peak {peak['plist read']:.0f} MiB",
         "<= 1 s; peak <= 3x file",
         f"{step['open'] / step['plist read']:.1f}x the plist read (load {load:.0f})"),
    ]


def parse_row(bench, library, size_mib, rounds):
    """The XML property-list parse beside libxml2's scan and tree build and plistlib."""
    parse = interleaved({
        "ours": [str(bench / "plist_read"), library],
        "libxml2 scan": [str(bench / "xml_scan"), library],
        "libxml2 tree": [str(bench / "xml_tree"), library],
        "plistlib": [sys.executable, "-c", PLISTLIB_LOAD, library],
    }, rounds)
    (ours, ours_mem), (scan, scan_mem), (tree, tree_mem), (py, _) = (
        parse["ours"], parse["libxml2 scan"], parse["libxml2 tree"], parse["plistlib"])
    return (f"parse {size_mib:.1f} MiB XML property list, whole process",
            f"{ours:.2f} s, peak {ours_mem:.0f} MiB ({ours_mem / size_mib:.2f}x file)",
            f"libxml2 scan {scan:.2f} s, {scan_mem:.0f} MiB; libxml2 tree {tree:.2f} s, {tree_mem:.0f} MiB; "
            f"plistlib {py:.2f} s",
            "<= 1.0x libxml2 tree, <= 1.5x libxml2 scan; peak <= 2x file",
            f"{ours / tree:.2f}x libxml2 tree, {ours / scan:.2f}x libxml2 scan")


def reader_rows(bench, path, rounds, parse=True):
    """The XML property-list parse beside libxml2's scan and tree build, and
    the music library's open beside plistlib: whole processes, medians of
    interleaved runs."""
    library, size_mib = str(path), path.stat().st_size / 2**20
    rows = []
    if parse:
        rows.append(parse_row(bench, library, size_mib, rounds))
    open_ = interleaved({
        "ours": [str(bench / "itunes_open"), library],
        "plistlib": [sys.executable, "-c", PLISTLIB_LOAD, library],
    }, rounds, with_cpu=True)
    (ours, ours_mem, ours_cpu), (py, _, py_cpu) = open_["ours"], open_["plistlib"]
    rows.append(("open the music library, whole process",
                 f"{ours:.2f} s ({ours_cpu:.2f} s CPU), peak {ours_mem:.0f} MiB ({ours_mem / size_mib:.2f}x file)",
                 f"plistlib load {py:.2f} s ({py_cpu:.2f} s CPU)", ">= 20x plistlib; peak <= 1.5x file",
                 f"{py / ours:.1f}x faster ({py_cpu / ours_cpu:.1f}x in CPU time) (load {os.getloadavg()[0]:.0f})"))
    return rows


def launch_rows(build, rounds):
    """The launch headless (30 fixture plug-ins, to idle and quit) beside the
    same launch without plug-ins and a bare program loading the same
    libraries, and the launch on a private Xvfb to the menu bar and tool box
    drawn beside the same without plug-ins and a bare SDL2 window, alone and
    with our libraries preloaded (bench/launch_bench.py)."""
    sys.path.insert(0, str(SOURCE / "bench"))
    import launch_bench
    app, app_without_plugins, bare, plugins = launch_bench.fixture(build)
    apps = {"app": app, "app without plug-ins": app_without_plugins}
    headless = launch_bench.headless_rows(apps, bare, max(rounds, 21))
    load = os.getloadavg()[0]
    display = launch_bench.display_rows(build, apps, max(rounds, 9))
    libraries = display["bare with libraries"][1]
    without, display_without = headless["app without plug-ins"], display["app without plug-ins"]
    return [(f"launch headless with {len(plugins)} plug-ins, to idle and quit",
             f"{headless['app'][0]:.1f} ms ({headless['app'][1]:.1f} ms CPU)",
             f"bare program, same libraries {headless['bare'][0]:.1f} ms ({headless['bare'][1]:.1f} ms CPU)",
             "<= 1.2x", f"{headless['app'][0] / headless['bare'][0]:.2f}x "
             f"({headless['app'][1] / headless['bare'][1]:.2f}x in CPU time) (load {load:.0f})"),
            (f"launch headless with {len(plugins)} plug-ins against none",
             f"{headless['app'][0]:.1f} ms ({headless['app'][1]:.1f} ms CPU)",
             f"without plug-ins {without[0]:.1f} ms ({without[1]:.1f} ms CPU)",
             "<= 1.1x", f"{headless['app'][0] / without[0]:.2f}x "
             f"({headless['app'][1] / without[1]:.2f}x in CPU time) (load {load:.0f})"),
            ("launch on a display to the menu bar and tool box drawn",
             f"{display['app'][1]:.1f} ms, first window {display['app'][0]:.1f} ms",
             f"bare SDL2 window {display['bare'][1]:.1f} ms; with our libraries preloaded {libraries:.1f} ms",
             "<= 1.5x", f"{display['app'][1] / display['bare'][1]:.2f}x "
             f"(libraries alone {libraries / display['bare'][1]:.2f}x) (load {os.getloadavg()[0]:.0f})"),
            (f"launch on a display with {len(plugins)} plug-ins against none",
             f"{display['app'][1]:.1f} ms", f"without plug-ins {display_without[1]:.1f} ms",
             "<= 1.1x", f"{display['app'][1] / display_without[1]:.2f}x (load {os.getloadavg()[0]:.0f})")]


def print_load_and_table(load_before, rows):
    print("load average (1, 5, 15 min) before: %.1f %.1f %.1f, after: %.1f %.1f %.1f on %d processors"
          % (*load_before, *os.getloadavg(), os.cpu_count()))
    print()
    print("| work | now | reference in the same run | target | ratio |")
    print("|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=Path)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--library", type=Path,
                        default=Path("/tmp/quivera-itunes-50000/iTunes Music Library.xml"))
    parser.add_argument("--only-address-books", action="store_true")
    parser.add_argument("--only-documents", action="store_true")
    parser.add_argument("--only-readers", action="store_true")
    parser.add_argument("--only-music-library", action="store_true")
    parser.add_argument("--only-launch", action="store_true")
    args = parser.parse_args()
    bench = args.build / "bench"
    if args.only_launch:
        load_before = os.getloadavg()
        print_load_and_table(load_before, launch_rows(args.build, args.rounds))
        return
    if args.only_address_books or args.only_documents:
        load_before = os.getloadavg()
        rows = address_book_rows(bench, args.rounds) if args.only_address_books else document_rows(bench, args.rounds)
        print_load_and_table(load_before, rows)
        return
    if not args.library.exists():
        sys.exit(f"{args.library} is missing: run {bench / 'itunes_bench'} once, or make it with "
                 "tests/tools/make_music_library.py --tracks 50000")
    load_before = os.getloadavg()
    rows = reader_rows(bench, args.library, args.rounds, parse=not args.only_music_library)
    if args.only_readers or args.only_music_library:
        print_load_and_table(load_before, rows)
        return

    os.environ["QUIVERA_MUSIC_LIBRARY_FOLDER"] = str(args.library.parent)
    groupings, search = [], []
    for _ in range(args.rounds):
        for result in google_benchmark(str(bench / "itunes_bench"), "AllFourGroupings|ThreeWordSearch"):
            (groupings if "Groupings" in result["name"] else search).append(result["real_time"])
    rows.append(("all four groupings / three-word search",
                 f"{statistics.median(groupings):.1f} ms / {statistics.median(search):.2f} ms", "-",
                 "<= 50 ms / <= 10 ms", "-"))

    ratios, cpu_ratios, rates = [], [], []
    for _ in range(args.rounds):
        out = run([str(bench / "expression_bench"), "--benchmark_filter=^$"])[2]
        fields = dict(line.split(":", 1) for line in out.splitlines() if ":" in line)
        if "NO" in fields.get("  sums agree", "NO"):
            sys.exit("expression sums disagree with Python's decimal")
        ratios.append(float(fields["  ratio"].strip().rstrip("x")))
        cpu_ratios.append(float(fields["  ratio of CPU time"].split("x")[0]))
        rates.append((int(fields["  QVKExpression"].split()[0]), int(fields["  Python decimal (38)"].split()[0])))
    ours_rate = statistics.median(r[0] for r in rates)
    py_rate = statistics.median(r[1] for r in rates)
    rows.append(("expression evaluation, 15-node tree, 1M evaluations",
                 f"{1e9 / ours_rate:.0f} ns/evaluation", f"Python decimal {1e9 / py_rate:.0f} ns/evaluation",
                 ">= 10x (stretch 20x)",
                 f"{statistics.median(ratios):.1f}x (range {min(ratios):.1f}-{max(ratios):.1f}x); "
                 f"CPU time {statistics.median(cpu_ratios):.1f}x"))

    per_object = {}
    for _ in range(args.rounds):
        for result in google_benchmark(str(bench / "plist_bench"), "BM_WriteBinary/"):
            objects = int(result["name"].split("/")[1])
            per_object.setdefault(objects, []).append(result["real_time"] * 1e6 / objects)
    medians = {n: statistics.median(v) for n, v in sorted(per_object.items())}
    python_write = statistics.median(float(run([sys.executable, str(SOURCE / "bench/plist_write_plistlib.py"),
                                                 "1000000"])[2]) for _ in range(args.rounds))
    smallest, largest = min(medians), max(medians)
    rows.append((f"binary property list write, per object, {smallest // 1000}k -> {largest / 1e6:.0f}M objects",
                 " -> ".join(f"{v:.0f}" for v in medians.values()) + " ns",
                 f"plistlib {python_write:.2f} s at 1M ({python_write * 1e3:.0f} ns/object)",
                 "flat within 1.5x", f"{medians[largest] / medians[smallest]:.2f}x growth; "
                 f"{python_write * 1e9 / 1e6 / medians.get(1 << 20, medians[largest]):.0f}x plistlib"))

    rows += document_rows(bench, args.rounds)
    rows += address_book_rows(bench, args.rounds)
    rows += launch_rows(args.build, args.rounds)
    print_load_and_table(load_before, rows)


if __name__ == "__main__":
    main()
