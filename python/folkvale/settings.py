"""folkvale.settings: what --set (and Simulation's settings) accepts."""

import json

import pandas as pd

from . import _folkvale


def settings(scene="Town"):
    """Every setting of the scene's objects and of the object templates: a DataFrame of
    path (OBJECT/COMPONENT.FIELD, as --set takes it) and value (what the files say; None
    where the component's own default holds)."""
    rows = _folkvale.offered_settings(str(scene))
    return pd.DataFrame(
        {"path": [p for p, _ in rows],
         "value": [None if v is None else json.loads(v) for _, v in rows]},
        columns=["path", "value"])
