"""agents(), events(), timeline() and citizen() against the report files of the same run."""

import numpy as np
import pandas as pd
import pytest
from conftest import SMALL, folkvale


@pytest.fixture(scope="module")
def run_and_report(tmp_path_factory):
    folder = tmp_path_factory.mktemp("report")
    sim = folkvale.Simulation(seed=7, agents_every=20, **SMALL)
    sim.run(minutes=1)
    tables = dict(agents=sim.agents(), events=sim.events(), timeline=sim.timeline(),
                  late_events=sim.events(since=30.0), summary=sim.summary(),
                  citizen=sim.citizen(int(sim.agents().id.iloc[3])))
    sim.write_report(folder)
    sim.close()
    return tables, folkvale.read_report(folder)


def test_agents_have_the_agents_csv_columns_and_types(run_and_report):
    tables, _ = run_and_report
    agents = tables["agents"]
    assert list(agents.columns) == ["id", "x", "y", "z", "life_state", "chain_state",
                                    "last_action", "energy", "connectedness", "mood_x",
                                    "mood_y", "mood_z", "genome"]
    assert len(agents) == 12
    assert agents.id.dtype == np.int64
    assert str(agents.chain_state.dtype) == "Int64"
    for column in ["x", "y", "z", "energy", "connectedness", "mood_x", "mood_y", "mood_z"]:
        assert agents[column].dtype == np.float64, column
    assert set(agents.life_state) <= {"INITIALIZE", "VIVO", "MORTO", "DECOMPOS", "ZOMBIE"}
    assert all(len(g) == 42 and set(g) <= {"0", "1"} for g in agents.genome)


def test_agents_hold_the_values_agents_csv_wrote_at_the_same_moment(run_and_report):
    tables, report = run_and_report
    written = report.agents[report.agents.game_time_s == 60.0].drop(columns="game_time_s")
    written = written.reset_index(drop=True)
    agents = tables["agents"]
    assert list(written.id) == list(agents.id)
    for column in ["x", "y", "z"]:
        assert np.allclose(written[column], agents[column], atol=5e-4), column
    for column in ["energy", "connectedness", "mood_x", "mood_y", "mood_z"]:
        assert np.allclose(written[column], agents[column], atol=5e-5, equal_nan=True), column
    assert list(written.life_state) == list(agents.life_state)
    assert list(written.chain_state.astype("Int64")) == list(agents.chain_state)
    assert list(written.last_action.fillna("")) == list(agents.last_action)
    assert list(written.genome) == list(agents.genome)


def test_events_are_those_of_events_csv(run_and_report):
    tables, report = run_and_report
    events, written = tables["events"], report.events
    assert len(events) == len(written) == report.summary["totals"]["events"] > 0
    assert list(events.columns) == list(written.columns)
    assert list(events.kind) == list(written.kind)
    assert list(events.frame) == list(written.frame)
    for column in ["citizen", "other", "worker"]:
        assert list(events[column].astype("Float64").fillna(-1)) == \
            list(written[column].fillna(-1)), column
    assert np.allclose(events.game_time_s, written.game_time_s, atol=5e-4)
    late = tables["late_events"]
    assert (late.game_time_s >= 30.0).all()
    assert len(late) == int((events.game_time_s >= 30.0).sum())


def test_timeline_and_summary_are_the_reports(run_and_report):
    tables, report = run_and_report
    pd.testing.assert_frame_equal(tables["timeline"], report.timeline)
    for key in ["frames", "game_seconds", "totals"]:
        assert tables["summary"][key] == report.summary[key], key


def test_a_citizen_is_its_agents_row_and_the_inspectors_lines(run_and_report):
    tables, _ = run_and_report
    one = tables["citizen"]
    row = tables["agents"].iloc[3]
    assert one["id"] == row.id and one["genome"] == row.genome
    assert one["energy"] == pytest.approx(row.energy)
    assert any(line.startswith("position: ") for line in one["panel"])
    # The panel says in words the life state the agents table names as the engine does.
    words = {"INITIALIZE": "starting", "VIVO": "alive", "MORTO": "dead",
             "DECOMPOS": "decomposing", "ZOMBIE": "zombie"}
    assert "life: " + words[row.life_state] in one["panel"]


def test_an_unknown_citizen_is_a_key_error(small_sim):
    small_sim.step(2)
    with pytest.raises(KeyError):
        small_sim.citizen(99999)
