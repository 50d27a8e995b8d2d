#!/usr/bin/env python3
"""The README's figures from the program itself.

    readme_figures.py FOLKVALE [--readme README.md] [--check] [--measure]

Runs the default town (seed 1, one minute of game time) and writes its figures between
<!-- town-figures --> and <!-- /town-figures -->; --check only compares them with the
README's and fails (status 1) when they differ. --measure also rewrites the block
<!-- build-figures -->: the program's size, the build folders' sizes and the wall time of
the example sweeps (measured on this machine, so never checked)."""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import readme_block  # noqa: E402

TOWN = "town-figures"
BUILD = "build-figures"
MINUTES = 1
SEED = 1

# The summary's figures the README quotes, in its order.
FIGURES = [
    ("citizens_created", "citizens created"),
    ("citizens_alive_at_end", "alive at the end"),
    ("citizens_alive_lowest", "alive, lowest once all are out"),
    ("became_zombie", "turned zombie"),
    ("rebirths", "rebirths"),
    ("zombies_highest", "most zombies at once"),
    ("links_started", "links started"),
    ("matings", "matings"),
    ("trades", "trades"),
    ("events", "rows of events.csv"),
    ("shannon_at_end", "diversity H at the end"),
    ("evenness_at_end", "evenness at the end"),
]


def cell(value):
    if value is None:
        return "-"
    if isinstance(value, float):
        return f"{value:.3f}"
    return f"{value:,}"


def town_rows(program):
    with tempfile.TemporaryDirectory(prefix="readme-figures-") as report:
        subprocess.run([program, "simulate", "--minutes", str(MINUTES), "--seed", str(SEED),
                        "--quiet", "--report", report], check=True)
        with open(os.path.join(report, "summary.json"), encoding="utf-8") as f:
            summary = json.load(f)
    totals = summary["totals"]
    rows = ["| figure (default town, seed 1, one minute) | value |", "|---|---:|",
            f"| frames | {cell(summary['frames'])} |"]
    rows += [f"| {title} | {cell(totals.get(key))} |" for key, title in FIGURES]
    return rows


def folder_mb(folder):
    total = 0
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            if not os.path.islink(path):
                total += os.path.getsize(path)
    return total / 1e6


def timed(args):
    start = time.monotonic()
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
    return time.monotonic() - start


def build_rows(program, root):
    rows = ["| what (measured on the development machine) | figure |", "|---|---:|",
            f"| `folkvale` program | {os.path.getsize(program) / 1e6:.0f} MB |"]
    for tree in ("build/release", "build/sanitize"):
        folder = os.path.join(root, tree)
        if os.path.isdir(folder):
            rows.append(f"| `{tree}` | {folder_mb(folder) / 1000:.1f} GB |")
    with tempfile.TemporaryDirectory(prefix="readme-sweeps-") as out:
        for plan, extra in (("town-sweep.toml", []), ("town-sobol.toml", ["--analyse"])):
            seconds = timed([program, "sweep", os.path.join(root, "examples", plan), "--jobs", "4",
                             "--out", os.path.join(out, plan)] + extra)
            rows.append(f"| `folkvale sweep examples/{plan} --jobs 4{' --analyse' if extra else ''}` "
                        f"| {seconds:.0f} s |")
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program", help="the folkvale program")
    parser.add_argument("--readme", default="README.md")
    parser.add_argument("--check", action="store_true", help="compare only; status 1 when they differ")
    parser.add_argument("--measure", action="store_true", help="also the sizes and sweep times")
    args = parser.parse_args()
    try:
        rows = town_rows(args.program)
        if args.check:
            quoted = readme_block.read(args.readme, TOWN)
            if quoted != rows:
                print(f"{args.readme}: the default town's figures differ from a run:", file=sys.stderr)
                for q, r in zip(quoted + [""] * len(rows), rows + [""] * len(quoted)):
                    if q != r:
                        print(f"  README: {q}\n  run:    {r}", file=sys.stderr)
                print("  regenerate them with tools/readme_figures.py", file=sys.stderr)
                sys.exit(1)
            print(f"{args.readme}: the default town's figures are a run's")
            return
        readme_block.write(args.readme, TOWN, rows)
        if args.measure:
            root = os.path.dirname(os.path.abspath(args.readme))
            readme_block.write(args.readme, BUILD, build_rows(args.program, root))
    except (OSError, subprocess.CalledProcessError, readme_block.BlockError, KeyError, ValueError) as e:
        sys.exit(f"readme_figures: {e}")
    print(f"{args.readme}: figures rewritten")


if __name__ == "__main__":
    main()
