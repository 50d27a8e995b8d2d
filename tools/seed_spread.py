#!/usr/bin/env python3
"""The default town's figures over many seeds, for two builds side by side: links, matings,
trades, rebirths and zombies per 10 minutes of game time, each build's distribution (lowest,
quartiles, median, highest, mean) and whether the second's median lies within the first's
seed-to-seed spread. A change that may move the crowd's results shows with it that they
stay within today's spread.

  tools/seed_spread.py --program before=OLD/folkvale --program after=build/release/apps/folkvale/folkvale
  tools/seed_spread.py --commit main --program after=build/release/apps/folkvale/folkvale
  tools/seed_spread.py --commit main --commit HEAD -- --scene City --citizens 300 --spawn-at-once

--commit REV builds folkvale of that commit in a temporary worktree (release, through
ccache, JOBS jobs, default 3) and removes it afterwards. Options after "--" go to every
`folkvale simulate`."""

import argparse
import concurrent.futures
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

FIGURES = [("links", "links_started"), ("matings", "matings"), ("trades", "trades"),
           ("rebirths", "rebirths"), ("zombies", "became_zombie")]
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))


def build_commit(rev, scratch, jobs):
    """folkvale of a commit, built in a worktree of its own; returns (program, worktree)."""
    tree = os.path.join(scratch, "tree-" + rev.replace("/", "_"))
    subprocess.run(["git", "-C", ROOT, "worktree", "add", "--detach", tree, rev], check=True,
                   stdout=subprocess.DEVNULL)
    env = dict(os.environ, CCACHE_BASEDIR=tree, CCACHE_NOHASHDIR="1")
    build = os.path.join(tree, "build", "release")
    launcher = []
    if shutil.which("ccache"):
        launcher = ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache", "-DCMAKE_C_COMPILER_LAUNCHER=ccache"]
    print(f"seed_spread: building folkvale of {rev} in {tree}", file=sys.stderr)
    subprocess.run(["cmake", "-S", tree, "-B", build, "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=RelWithDebInfo"] + launcher, check=True, env=env,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--parallel", str(jobs), "--target", "folkvale"],
                   check=True, env=env, stdout=subprocess.DEVNULL)
    return os.path.join(build, "apps", "folkvale", "folkvale"), tree


def run_one(program, seed, minutes, threads, extra, report):
    command = [program, "simulate", "--seed", str(seed), "--minutes", str(minutes), "--quiet",
               "--threads", str(threads), "--report", report] + extra
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed ({done.returncode}): {done.stderr.strip()}")
    with open(os.path.join(report, "summary.json"), encoding="utf-8") as f:
        totals = json.load(f)["totals"]
    per10 = 10.0 / minutes
    return {name: totals[key] * per10 for name, key in FIGURES}


def spread(values):
    values = sorted(values)
    q1, median, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return {"lowest": values[0], "q1": q1, "median": median, "q3": q3, "highest": values[-1],
            "mean": statistics.fmean(values)}


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", action="append", default=[], metavar="LABEL=PATH",
                        help="a folkvale program to run (repeatable)")
    parser.add_argument("--commit", action="append", default=[], metavar="REV",
                        help="a commit whose folkvale is built and run (repeatable)")
    parser.add_argument("--seeds", type=int, default=20, help="seeds 1..N (default 20)")
    parser.add_argument("--minutes", type=float, default=10.0, help="game minutes a run (10)")
    parser.add_argument("--threads", type=int, default=1, help="engine threads a run (1)")
    parser.add_argument("--jobs", type=int, default=3, help="runs at once (3)")
    parser.add_argument("--json", metavar="FILE", help="also write every run's figures here")
    parser.add_argument("extra", nargs="*", help="options for simulate, after --")
    args = parser.parse_args()
    if args.seeds < 2 or args.minutes <= 0 or args.jobs < 1:
        parser.error("--seeds must be at least 2, --minutes above 0, --jobs at least 1")

    scratch = tempfile.mkdtemp(prefix="seed-spread-")
    trees = []
    try:
        builds = []
        for rev in args.commit:
            program, tree = build_commit(rev, scratch, int(os.environ.get("JOBS", "3")))
            trees.append(tree)
            builds.append((rev, program))
        for item in args.program:
            label, sep, path = item.partition("=")
            if not sep or not label or not path:
                parser.error(f"--program {item}: give LABEL=PATH")
            if not os.access(path, os.X_OK):
                parser.error(f"--program {item}: {path} is not a program")
            builds.append((label, os.path.abspath(path)))
        if not builds:
            parser.error("give at least one --program or --commit")

        runs = {label: [None] * args.seeds for label, _ in builds}
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            futures = {}
            for label, program in builds:
                for seed in range(1, args.seeds + 1):
                    report = os.path.join(scratch, f"{len(futures)}-seed{seed}")
                    futures[pool.submit(run_one, program, seed, args.minutes, args.threads,
                                        args.extra, report)] = (label, seed)
            for future in concurrent.futures.as_completed(futures):
                label, seed = futures[future]
                runs[label][seed - 1] = future.result()
                print(f"seed_spread: {label} seed {seed} done", file=sys.stderr)
    except (RuntimeError, OSError, subprocess.CalledProcessError) as e:
        sys.exit(f"seed_spread: {e}")
    finally:
        for tree in trees:
            subprocess.run(["git", "-C", ROOT, "worktree", "remove", "--force", tree],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(scratch, ignore_errors=True)

    labels = [label for label, _ in builds]
    print(f"Per 10 game minutes, seeds 1-{args.seeds}, {args.minutes:g} min a run"
          + (f", simulate {' '.join(args.extra)}" if args.extra else ""))
    print(f"| figure | build | lowest | q1 | median | q3 | highest | mean |"
          + (" median within the first's spread |" if len(labels) > 1 else ""))
    print("|---|---|---:|---:|---:|---:|---:|---:|" + ("---|" if len(labels) > 1 else ""))
    verdicts = []
    for name, _ in FIGURES:
        first = spread([r[name] for r in runs[labels[0]]])
        for label in labels:
            s = spread([r[name] for r in runs[label]])
            cells = " | ".join(f"{s[k]:.1f}" for k in
                               ("lowest", "q1", "median", "q3", "highest", "mean"))
            verdict = ""
            if len(labels) > 1:
                within = first["lowest"] <= s["median"] <= first["highest"]
                verdicts.append(within)
                verdict = " | " + ("yes" if within else "NO")
            print(f"| {name} | {label} | {cells}{verdict} |")
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump({"seeds": args.seeds, "minutes": args.minutes, "extra": args.extra,
                       "runs": runs}, f, indent=1)
    return 0 if all(verdicts) else 1


if __name__ == "__main__":
    sys.exit(main())
