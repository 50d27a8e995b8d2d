# Installed as _paths.py in PREFIX/lib/python3.X/dist-packages/folkvale.
from pathlib import Path

_PREFIX = Path(__file__).resolve().parents[4]
PROGRAM = str(_PREFIX / "bin" / "folkvale")
ASSETS = str(_PREFIX / "share" / "folkvale" / "assets")
# An installed copy uses its own assets first, as the installed program does.
INSTALLED = True
