#!/usr/bin/env python3
"""tools/seed_spread.py on one folkvale program given twice: every figure of both builds,
the same distributions, each median within the other's spread; a program that fails is an
error, not a figure."""

import os
import subprocess
import sys
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "seed_spread.py")
PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "folkvale"


class SeedSpreadTest(unittest.TestCase):
    def spread(self, *args):
        return subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, text=True)

    def test_two_builds_side_by_side(self):
        done = self.spread("--program", f"a={PROGRAM}", "--program", f"b={PROGRAM}",
                           "--seeds", "2", "--minutes", "0.1", "--jobs", "2")
        self.assertEqual(done.returncode, 0, done.stderr)
        rows = [line for line in done.stdout.splitlines() if line.startswith("| ")][1:]
        self.assertEqual([r.split(" | ")[0:2] for r in rows],
                         [[f"| {f}", b] for f in ("links", "matings", "trades", "rebirths",
                                                  "zombies") for b in ("a", "b")])
        for a, b in zip(rows[0::2], rows[1::2]):
            self.assertEqual(a.split(" | ")[2:], b.split(" | ")[2:])
            self.assertTrue(b.endswith("| yes |"))

    def test_a_failing_run_is_an_error(self):
        done = self.spread("--program", f"a={PROGRAM}", "--seeds", "2", "--minutes", "0.1",
                           "--", "--scene", "NoSuchScene")
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("NoSuchScene", done.stderr)


if __name__ == "__main__":
    unittest.main()
