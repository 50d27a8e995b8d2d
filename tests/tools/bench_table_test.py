#!/usr/bin/env python3
"""tools/bench_table.py: the README's table gives each timed crowd's social life beside its
speed, and a crowd that did not socialise gets no speed figure."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "bench_table.py")


def result(living, links):
    return {"name": "BM_CrowdAgainstDetour/x", "run_type": "iteration", "citizens": 3000,
            "agents": 3206, "city": 1, "threads": 8, "crowd_ms": 16.18, "detour_ms": 9.11,
            "ratio": 1.78, "sim_s_per_wall_s": 1.03, "KB_per_citizen": 22.1,
            "links_per_min": links, "trades_per_min": 120.0, "matings_per_min": 5280.0,
            "living": living}


class BenchTableTest(unittest.TestCase):
    def run_table(self, results):
        with tempfile.TemporaryDirectory() as folder:
            data = os.path.join(folder, "bench.json")
            readme = os.path.join(folder, "README.md")
            with open(data, "w", encoding="utf-8") as f:
                json.dump({"benchmarks": results}, f)
            with open(readme, "w", encoding="utf-8") as f:
                f.write("# x\n<!-- crowd-bench-table -->\nold\n<!-- /crowd-bench-table -->\nend\n")
            subprocess.run([sys.executable, SCRIPT, data, "--readme", readme], check=True,
                           capture_output=True)
            with open(readme, encoding="utf-8") as f:
                return f.read().split("\n")

    def test_living_and_dead_crowds(self):
        lines = self.run_table([result(1, 11400.0), result(0, 0.0)])
        self.assertEqual(lines[0], "# x")
        self.assertEqual(lines[-3:], ["<!-- /crowd-bench-table -->", "end", ""])
        self.assertNotIn("old", lines)
        header, living, dead = lines[2], lines[4], lines[5]
        self.assertIn("links per game min", header)
        self.assertEqual(living, "| 3,000 (3,206) | City | 8 | 16.18 | 9.11 | 1.78 | 1.03 | 22.1 |"
                                 " 11,400 | 120 | 5,280 |")
        self.assertIn("not living", dead)
        self.assertNotIn("16.18", dead, "no speed for a crowd that stood still")
        self.assertEqual(dead.count("|"), living.count("|"), "the same columns")


if __name__ == "__main__":
    unittest.main()
