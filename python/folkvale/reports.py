"""Finished runs and sweeps, read back from their folders."""

import json
import os
from dataclasses import dataclass
from typing import Optional

import pandas as pd


@dataclass
class Report:
    """A report folder of `folkvale simulate` (or Simulation.write_report)."""

    folder: str
    summary: dict
    params: dict
    timeline: pd.DataFrame
    events: Optional[pd.DataFrame]  # None when the run wrote no events.csv
    agents: Optional[pd.DataFrame]  # None when the run wrote no agents.csv


@dataclass
class Sweep:
    """A sweep's folder (`folkvale sweep`): a row per run, and every complete run's
    timeline rows after the run's columns."""

    folder: str
    runs: pd.DataFrame
    timelines: pd.DataFrame


def _json(file):
    with open(file, encoding="utf-8") as f:
        return json.load(f)


def _csv(file, optional=False):
    if optional and not os.path.exists(file):
        return None
    # Genomes are bit strings, not numbers.
    return pd.read_csv(file, dtype={"genome": str}, keep_default_na=True)


def read_report(folder):
    """Loads a report folder; FileNotFoundError naming the file when one is missing."""
    folder = os.fspath(folder)
    return Report(
        folder=folder,
        summary=_json(os.path.join(folder, "summary.json")),
        params=_json(os.path.join(folder, "params.json")),
        timeline=_csv(os.path.join(folder, "timeline.csv")),
        events=_csv(os.path.join(folder, "events.csv"), optional=True),
        agents=_csv(os.path.join(folder, "agents.csv"), optional=True),
    )


def read_sweep(folder):
    """Loads a sweep folder's runs.csv and timelines.csv."""
    folder = os.fspath(folder)
    runs = pd.read_csv(os.path.join(folder, "runs.csv"))
    timelines_file = os.path.join(folder, "timelines.csv")
    timelines = pd.read_csv(timelines_file) if os.path.getsize(timelines_file) else pd.DataFrame()
    return Sweep(folder=folder, runs=runs, timelines=timelines)
