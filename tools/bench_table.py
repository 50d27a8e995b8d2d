#!/usr/bin/env python3
"""Rewrites the README's crowd benchmark table from bench_crowd_against_detour_bench's JSON
output (--benchmark_format=json), between the lines
    <!-- crowd-bench-table -->  and  <!-- /crowd-bench-table -->.
./dev bench --table runs the benchmark and this script."""

import argparse
import json
import os
import sys

BEGIN = "<!-- crowd-bench-table -->"
END = "<!-- /crowd-bench-table -->"
SCENES = {0: "Town", 1: "City"}


def table(results):
    rows = [
        "| citizens (agents) | scene | threads | whole crowd, ms/frame | bare DetourCrowd, ms/frame"
        " | ratio | sim s per wall s | KB per citizen | links per game min | trades per game min"
        " | matings per game min |",
        "|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for b in results:
        if b.get("run_type") == "aggregate" or "crowd_ms" not in b:
            continue
        head = "| {:,} ({:,}) | {} | {} |".format(
            int(b["citizens"]), int(b["agents"]), SCENES.get(int(b["city"]), "?"),
            int(b["threads"]))
        social = " {:,.0f} | {:,.0f} | {:,.0f} |".format(
            b.get("links_per_min", 0), b.get("trades_per_min", 0), b.get("matings_per_min", 0))
        # A crowd that stood still while timed is no speed figure (older results lack the
        # column and are taken as they are).
        if not b.get("living", 1):
            rows.append(head + " not living: no link, trade or mating while timed"
                        " | | | | {:.1f} |".format(b["KB_per_citizen"]) + social)
            continue
        rows.append(head + " {:.2f} | {:.2f} | {:.2f} | {:.2f} | {:.1f} |".format(
            b["crowd_ms"], b["detour_ms"], b["ratio"], b["sim_s_per_wall_s"],
            b["KB_per_citizen"]) + social)
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("results", help="the benchmark's JSON output file")
    parser.add_argument("--readme", default="README.md", help="file to rewrite (README.md)")
    args = parser.parse_args()
    try:
        with open(args.results, encoding="utf-8") as f:
            results = json.load(f)["benchmarks"]
    except (OSError, ValueError, KeyError) as e:
        sys.exit(f"bench_table: {args.results}: not the benchmark's JSON output ({e})")
    rows = table(results)
    if len(rows) == 2:
        sys.exit(f"bench_table: {args.results}: no crowd benchmark result in it")
    try:
        with open(args.readme, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError as e:
        sys.exit(f"bench_table: {e}")
    try:
        begin, end = lines.index(BEGIN), lines.index(END)
    except ValueError:
        sys.exit(f"bench_table: {args.readme}: no lines {BEGIN} and {END} to write between")
    if end < begin:
        sys.exit(f"bench_table: {args.readme}: {END} comes before {BEGIN}")
    lines[begin + 1:end] = rows
    with open(args.readme + ".tmp", "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    os.replace(args.readme + ".tmp", args.readme)
    print(f"{args.readme}: {len(rows) - 2} rows from {args.results}")


if __name__ == "__main__":
    main()
