# Installed as _paths.py in PREFIX/lib/python3.X/dist-packages/folkvale.
from pathlib import Path

_PREFIX = Path(__file__).resolve().parents[4]
PROGRAM = str(_PREFIX / "bin" / "folkvale")
ASSETS = str(_PREFIX / "share" / "folkvale" / "assets")
