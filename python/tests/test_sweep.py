"""folkvale.sweep runs a plan with the program's runner; read_sweep loads what it left."""

import pytest
from conftest import folkvale

PLAN = {
    "scene": "Town",
    "minutes": 0.2,
    "sample_every": 6,
    "seeds": [1, 2],
    "grid": {"citizens": [4, 8]},
}


def test_a_plan_as_a_dict_gives_runs_and_timelines(tmp_path):
    done = folkvale.sweep(PLAN, jobs=2, out=tmp_path / "sweep")
    runs = done.runs
    assert len(runs) == 4 and set(runs.status) == {"complete"}
    assert sorted(zip(runs.citizens, runs.seed)) == [(4, 1), (4, 2), (8, 1), (8, 2)]
    timelines = done.timelines
    assert set(timelines.run) == set(runs.run)
    # The samples, and the moment each run's starting population was complete.
    times = set(timelines.game_time_s.unique())
    assert {0, 6, 12} <= times and all(t < 6 for t in times - {0, 6, 12})
    # Each run's timeline is that run's own report.
    one = runs.run.iloc[0]
    report = folkvale.read_report(tmp_path / "sweep" / "runs" / one)
    rows = timelines[timelines.run == one].reset_index(drop=True)
    assert list(rows.citizens_alive) == list(report.timeline.citizens_alive)
    again = folkvale.read_sweep(tmp_path / "sweep")
    assert again.runs.equals(runs)


def test_a_plan_file_runs_as_the_command_line_runs_it(tmp_path):
    plan = tmp_path / "plan.toml"
    plan.write_text('scene = "Town"\nminutes = 0.1\nseeds = [3]\n[grid]\ncitizens = [2, 3]\n')
    done = folkvale.sweep(plan, jobs=2, out=tmp_path / "out")
    assert list(done.runs.status) == ["complete", "complete"]


def test_a_wrong_plan_is_refused_with_the_programs_message(tmp_path):
    wrong = dict(PLAN, grid={"templates/CitizenMan/Metabolism.metabolicRate_Dai": [1, 2]})
    with pytest.raises(folkvale.SweepError, match="metabolicRate_Day"):
        folkvale.sweep(wrong, out=tmp_path / "sweep")
