#!/usr/bin/env python3
"""The reference for bench/plist_bench.cpp's BM_WriteBinary: Python's plistlib
writing the same records (a unique name, number and real each) as a binary
property list.

    plist_write_plistlib.py OBJECTS

Prints the seconds the write took.
"""
import plistlib
import sys
import time

objects = int(sys.argv[1])
records = [{"Name": f"Track {i}", "Track ID": 1000000 + i, "Rating": i + 0.5} for i in range(objects // 4)]
begin = time.perf_counter()
plistlib.dumps(records, fmt=plistlib.FMT_BINARY)
print(time.perf_counter() - begin)
