"""folkvale.sweep: a plan's runs by the program's own sweep runner."""

import json
import os
import subprocess
import tempfile

from . import _paths
from .reports import read_sweep


class SweepError(RuntimeError):
    """The sweep could not run or a run failed; the program's messages are in the text."""


def sweep(plan, jobs=None, out=None, threads=None, program=None):
    """Runs a sweep plan (a plan file, or a dict of the plan's JSON form) with
    `folkvale sweep`: `jobs` runs at once (default: the machine's cores), each with `threads`
    engine threads (default 1), into `out` (default: a new temporary folder; a plan file's
    default is the program's, out/<plan name>). Runs already complete in `out` are not run
    again. Returns read_sweep(out); SweepError when the plan is refused or a run failed."""
    program = program or _paths.PROGRAM
    if isinstance(plan, dict):
        if out is None:
            out = tempfile.mkdtemp(prefix="folkvale-sweep-")
        os.makedirs(out, exist_ok=True)
        plan_file = os.path.join(out, "plan.json")
        with open(plan_file, "w", encoding="utf-8") as f:
            json.dump(plan, f, indent=2)
    else:
        plan_file = os.fspath(plan)
        if out is None:
            out = os.path.join("out", os.path.splitext(os.path.basename(plan_file))[0])
    args = [program, "sweep", plan_file, "--out", os.fspath(out)]
    if jobs is not None:
        args += ["--jobs", str(int(jobs))]
    if threads is not None:
        args += ["--threads", str(int(threads))]
    done = subprocess.run(args, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if done.returncode != 0:
        raise SweepError((done.stderr or done.stdout).strip() or
                         f"folkvale sweep ended with status {done.returncode}")
    return read_sweep(out)
