"""The Python interpreter a benchmark's reference needs (pandas, ReportLab),
shared by the benchmarks that run one beside the program."""
import os
import shutil
import subprocess
import sys
from pathlib import Path


def python_with(module, debian_package):
    """An interpreter that imports `module`: this one, the system's, or the
    system's once Debian's package is installed."""
    for python in (sys.executable, "/usr/bin/python3"):
        if Path(python).exists() and subprocess.run([python, "-c", f"import {module}"],
                                                    capture_output=True).returncode == 0:
            return python
    if os.geteuid() == 0 and shutil.which("apt-get"):
        subprocess.run(["apt-get", "install", "-y", debian_package], check=True,
                       env={**os.environ, "DEBIAN_FRONTEND": "noninteractive"})
        return "/usr/bin/python3"
    sys.exit(f"no Python here has {module}; install {debian_package}")
