"""folkvale: the crowd of the folkvale program, driven from Python.

    import folkvale
    with folkvale.Simulation(scene="Town", seed=1) as sim:
        sim.add_reporter("median_energy", lambda s: s.agents().energy.median(), every=5)
        sim.run(minutes=2, until=lambda s: s.summary()["totals"]["citizens_alive_at_end"] < 30)
        agents = sim.agents()          # a pandas DataFrame, a row per citizen
        sim.write_report("out/town")   # the files of `folkvale simulate`

The run is the program's own: the same options, checks, messages and report files, byte for
byte for the same settings and seed.
"""

import os as _os

from . import _paths

# The engine's assets: an installed copy's own, as for the installed program; in a build
# tree those of FOLKVALE_ASSETS when set, else the source tree's.
if _paths.INSTALLED:
    _os.environ["FOLKVALE_ASSETS"] = _paths.ASSETS
else:
    _os.environ.setdefault("FOLKVALE_ASSETS", _paths.ASSETS)

from .reports import Report, Sweep, read_report, read_sweep  # noqa: E402
from .settings import settings  # noqa: E402
from .simulation import EVOLUTION, Simulation  # noqa: E402
from .sweep import SweepError, sweep  # noqa: E402

PROGRAM = _paths.PROGRAM

__all__ = [
    "EVOLUTION",
    "PROGRAM",
    "Report",
    "Simulation",
    "Sweep",
    "SweepError",
    "read_report",
    "read_sweep",
    "settings",
    "sweep",
]
