"""An installed copy of the package, moved elsewhere, runs on its own program and assets."""

import os
import shutil
import subprocess
import sys

import pytest
from conftest import folkvale  # noqa: F401  (skips without the module)

BUILD = os.environ.get("FOLKVALE_BUILD")

CHECK = r"""
import os, sys, folkvale
assert folkvale.__file__.startswith(sys.argv[1]), folkvale.__file__
assert folkvale.PROGRAM.startswith(sys.argv[1]) and os.access(folkvale.PROGRAM, os.X_OK)
with folkvale.Simulation(scene="InstalledTown", citizens=3, spawn_at_once=True) as sim:
    sim.step(5)
    assert len(sim.agents()) == 3
    sim.write_report("report")
print("ok", folkvale.read_report("report").summary["scene"]["file"])
"""


@pytest.mark.skipif(not BUILD, reason="needs FOLKVALE_BUILD, the build tree (set by CTest)")
def test_the_installed_package_uses_its_own_program_and_assets(tmp_path):
    subprocess.run(["cmake", "--install", BUILD, "--prefix", str(tmp_path / "prefix")],
                   check=True, capture_output=True)
    moved = tmp_path / "moved"
    shutil.move(tmp_path / "prefix", moved)
    scenes = moved / "share" / "folkvale" / "assets" / "scenes"
    # A scene only the installed copy has.
    shutil.copy(scenes / "Town.json", scenes / "InstalledTown.json")
    packages = next((moved / "lib").glob("python3*/dist-packages"))
    env = dict(os.environ, PYTHONPATH=str(packages), FOLKVALE_ASSETS=str(tmp_path / "nowhere"))
    try:
        done = subprocess.run([sys.executable, "-c", CHECK, str(moved)], cwd=tmp_path, env=env,
                              capture_output=True, text=True)
    finally:
        shutil.rmtree(moved)  # the programs with their debug information are large
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == f"ok {scenes / 'InstalledTown.json'}"
