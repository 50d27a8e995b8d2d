"""A run from Python writes the report of `folkvale simulate`, byte for byte."""

import json

import pytest
from conftest import folkvale, run_program

SETTINGS = {"templates/CitizenMan/Metabolism.metabolicRate_Day": 9}


def without_measured(file):
    summary = json.loads(file.read_text())
    del summary["measured"]
    return summary


@pytest.mark.parametrize("steps, settings", [
    # one run of the minutes, or the same minutes in pieces, with frames between
    ([("run", 0.5)], SETTINGS),
    ([("run", 0.1), ("step", 120), ("run", 0.2), ("step", 300)], SETTINGS),
    # the evolution switch, as --set gives it to the program
    ([("run", 0.5)], {**SETTINGS, folkvale.EVOLUTION: True}),
])
def test_the_report_is_that_of_the_same_simulate_run(tmp_path, steps, settings):
    ours, theirs = tmp_path / "python", tmp_path / "program"
    with folkvale.Simulation(seed=11, citizens=20, settings=settings, agents_every=10,
                             threads=2) as sim:
        for kind, amount in steps:
            sim.run(minutes=amount) if kind == "run" else sim.step(amount)
        sim.write_report(ours)
        command = sim.command_line(theirs)
    assert command[:2] == ["folkvale", "simulate"]
    done = run_program(command)
    assert done.returncode == 0, done.stderr

    names = sorted(p.name for p in theirs.iterdir())
    assert names == sorted(p.name for p in ours.iterdir())
    assert set(names) >= {"debug.log", "events.csv", "agents.csv", "timeline.csv",
                          "params.json", "summary.json", "charts.png", "map.png"}
    for name in names:
        if name == "summary.json":
            continue
        assert (ours / name).read_bytes() == (theirs / name).read_bytes(), name
    a, b = without_measured(ours / "summary.json"), without_measured(theirs / "summary.json")
    # Only where each report says it is differs.
    assert a["options"].pop("report") == str(ours) and b["options"].pop("report") == str(theirs)
    a["provenance"]["command_line"] = b["provenance"]["command_line"] = None
    assert a == b
    assert json.loads((ours / "summary.json").read_text())["provenance"]["command_line"] == \
        sim.command_line(ours)


def test_read_report_loads_every_table(tmp_path):
    with folkvale.Simulation(seed=2, citizens=8, spawn_at_once=True, agents_every=5) as sim:
        sim.run(minutes=0.2)
        sim.write_report(tmp_path)
    report = folkvale.read_report(tmp_path)
    assert report.summary["game_seconds"] == pytest.approx(12.0, abs=1e-3)
    assert list(report.timeline.game_time_s) == [0, 5, 10, 12]
    # made at once, the town is recorded as it starts
    assert list(report.agents.game_time_s.unique()) == [0, 5, 10]
    assert len(report.agents) == 8 * 3 and report.agents.genome.str.len().eq(42).all()
    assert report.events is not None and "settings" in report.params
    with pytest.raises(FileNotFoundError, match="summary.json"):
        folkvale.read_report(tmp_path / "missing")


def test_a_run_without_events_writes_no_events_file(tmp_path):
    with folkvale.Simulation(seed=2, citizens=4, events=False) as sim:
        sim.step(10)
        assert len(sim.events()) >= 0
        sim.write_report(tmp_path)
    assert not (tmp_path / "events.csv").exists()
    assert folkvale.read_report(tmp_path).events is None
