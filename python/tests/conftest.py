import os
import subprocess
import sys

import pytest

folkvale = pytest.importorskip("folkvale", reason="the folkvale module is not built (see ./dev)")

# A small town that is quick to run: its citizens all out at the first frame.
SMALL = dict(citizens=12, spawn_at_once=True, threads=2)


@pytest.fixture
def small_sim():
    with folkvale.Simulation(seed=3, **SMALL) as sim:
        yield sim


def run_program(args, **kwargs):
    """folkvale itself, as a person runs it (argv[0] as given)."""
    return subprocess.run(args, executable=folkvale.PROGRAM, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, **kwargs)


def run_python(code, **kwargs):
    """A fresh interpreter with the same package."""
    return subprocess.Popen([sys.executable, "-c", code], stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            env=dict(os.environ), **kwargs)
