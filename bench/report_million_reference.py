#!/usr/bin/env python3
"""The references of bench/report_million_bench.py: the same records as
bench/process/report_million.cpp makes, each city's amounts totalled exactly
(in cents), one line a city. "plain" keeps every record as a dict, sorts and
sums; "pandas" builds a data frame and groups it.

    report_million_reference.py plain|pandas RECORDS LINES_FILE

Prints the seconds spent making the records and making the lines, the number
of lines, and the peak resident MiB once the records were made.
"""
import resource
import sys
import time


def amount_text(cents):
    """The shortest decimal text of an amount in cents (12.50 as 12.5)."""
    whole, part = divmod(cents, 100)
    return f"{whole}.{part:02d}".rstrip("0").rstrip(".")


def made_peak():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024


def plain(count, path):
    start = time.perf_counter()
    records = []
    for i in range(count):
        mixed = (i * 7919 + 13) % 1000003
        records.append({"region": f"Region {mixed % 17}", "city": f"City {mixed % 401}", "cents": mixed % 100000})
    made = time.perf_counter() - start, made_peak()
    start = time.perf_counter()
    records.sort(key=lambda r: (r["region"], r["city"]))
    lines = []
    current, total = None, 0
    for record in records:
        key = (record["region"], record["city"])
        if key != current:
            if current is not None:
                lines.append(f"{current[0]}\t{current[1]}\t{amount_text(total)}\n")
            current, total = key, 0
        total += record["cents"]
    if current is not None:
        lines.append(f"{current[0]}\t{current[1]}\t{amount_text(total)}\n")
    with open(path, "w") as out:
        out.writelines(lines)
    return made, time.perf_counter() - start, len(lines)


def with_pandas(count, path):
    import numpy as np
    import pandas as pd
    start = time.perf_counter()
    mixed = (np.arange(count, dtype=np.int64) * 7919 + 13) % 1000003
    frame = pd.DataFrame({"region": pd.Series(mixed % 17).map(lambda n: f"Region {n}"),
                          "city": pd.Series(mixed % 401).map(lambda n: f"City {n}"),
                          "cents": mixed % 100000})
    made = time.perf_counter() - start, made_peak()
    start = time.perf_counter()
    totals = frame.groupby(["region", "city"], sort=True)["cents"].sum()
    with open(path, "w") as out:
        out.writelines(f"{region}\t{city}\t{amount_text(int(cents))}\n" for (region, city), cents in totals.items())
    return made, time.perf_counter() - start, len(totals)


def main():
    mode, count, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    (made, peak), reported, lines = (plain if mode == "plain" else with_pandas)(count, path)
    print(f"{made:.3f} {reported:.3f} {lines} {peak:.0f}")


if __name__ == "__main__":
    main()
