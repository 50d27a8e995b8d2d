#!/usr/bin/python3
"""The cost of the Python layer: sim.agents() for a crowd of 10,000 citizens, and stepping the
town through Python against `folkvale simulate` stepping the same run.

    PYTHONPATH=build/release/python /usr/bin/python3 bench/python_layer.py [--citizens N]
"""

import argparse
import json
import os
import statistics
import subprocess
import tempfile
import time

import folkvale


def agents_cost(citizens, repeats):
    with folkvale.Simulation(seed=1, citizens=citizens, spawn_at_once=True) as sim:
        sim.step(2)
        assert len(sim.agents()) == citizens
        engine, table = [], []
        for _ in range(repeats):
            t = time.perf_counter()
            sim._engine().agent_columns()
            engine.append(time.perf_counter() - t)
            t = time.perf_counter()
            sim.agents()
            table.append(time.perf_counter() - t)
    return statistics.median(engine) * 1e3, statistics.median(table) * 1e3


def wall_seconds(folder):
    with open(os.path.join(folder, "summary.json")) as f:
        return json.load(f)["measured"]["wall_seconds"]


def stepping(minutes, threads):
    """Wall seconds of the same run, scene loading included, as each summary measures them."""
    with tempfile.TemporaryDirectory(prefix="folkvale-bench-") as folder:
        ours, theirs = os.path.join(folder, "python"), os.path.join(folder, "program")
        with folkvale.Simulation(seed=1, threads=threads) as sim:
            sim.run(minutes=minutes)
            sim.write_report(ours)
            command = sim.command_line(theirs)
        subprocess.run(command, executable=folkvale.PROGRAM, check=True)
        return wall_seconds(ours), wall_seconds(theirs)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--citizens", type=int, default=10000)
    parser.add_argument("--repeats", type=int, default=50)
    parser.add_argument("--minutes", type=float, default=2.0)
    parser.add_argument("--threads", type=int, default=2)
    args = parser.parse_args()

    engine, table = agents_cost(args.citizens, args.repeats)
    print(f"sim.agents() for {args.citizens} citizens: {table:.2f} ms median of {args.repeats} "
          f"(of which the engine's columns {engine:.2f} ms, pandas the rest)")
    python, program = stepping(args.minutes, args.threads)
    print(f"the town, {args.minutes:g} min of game time on {args.threads} threads: "
          f"{python:.2f} s from Python, {program:.2f} s in folkvale simulate "
          f"({python / program:.2f}x)")


if __name__ == "__main__":
    main()
