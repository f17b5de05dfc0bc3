#!/usr/bin/env python3
"""The comparison for bench/itunes_bench.cpp: how long Python's plistlib.load
takes on the same music-library file, and the peak memory of doing it.

    itunes_plistlib.py "iTunes Music Library.xml"

Prints wall seconds, processor seconds and the peak resident size in bytes.
"""
import plistlib
import resource
import sys
import time

with open(sys.argv[1], "rb") as library:
    wall, cpu = time.perf_counter(), time.process_time()
    plistlib.load(library)
    wall, cpu = time.perf_counter() - wall, time.process_time() - cpu
print(wall, cpu, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024)
