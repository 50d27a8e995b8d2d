"""folkvale.settings: what --set (and Simulation's settings) accepts."""

import json

import pandas as pd

from . import _folkvale

_COLUMNS = ["path", "type", "value", "in_files", "lowest", "highest", "meaning"]


def settings(scene="Town"):
    """Every setting --set reaches in the scene's objects and the object templates, as
    `folkvale settings --json` lists them: a DataFrame of path (OBJECT/COMPONENT.FIELD),
    type, value (in the files, or the component's default where in_files is False), the
    range a number must lie in (lowest, highest; None where the type's own holds) and a
    line on what it means."""
    rows = json.loads(_folkvale.settings_listing(str(scene)))
    return pd.DataFrame(rows, columns=_COLUMNS)
