"""Making a Simulation, stepping it, stop conditions, reporters and Ctrl-C."""

import math
import signal

import pytest
from conftest import SMALL, folkvale, run_python

FRAME = 1.0 / 60.0


@pytest.mark.parametrize(
    "options, error, words",
    [
        # The program's own messages, the setting's closest names among them.
        (dict(settings={"templates/CitizenMan/Metabolism.metabolicRate_Dai": 9}),
         ValueError, ["--set", "metabolicRate_Dai", "metabolicRate_Day"]),
        (dict(settings={"Folkvale/PopulationManager.quantiti": 5}),
         ValueError, ["quantiti", "quantity"]),
        (dict(settings={"templates/CitizenMn/Metabolism.energy": 1}),
         ValueError, ["CitizenMn", "templates/CitizenMan"]),
        (dict(scene="Tow"), ValueError, ["--scene", "Tow"]),
        (dict(citizens=-1), ValueError, ["--citizens", "-1"]),
        (dict(citizens=10**9), ValueError, ["--citizens", "more than"]),
        (dict(threads=0), ValueError, ["--threads", "0"]),
        (dict(sample_every=0), ValueError, ["--sample-every"]),
        (dict(population="/nonexistent/population.xml"), ValueError,
         ["--population", "/nonexistent/population.xml"]),
        (dict(seed=1.5), TypeError, ["seed", "1.5"]),
        (dict(citizens="ten"), TypeError, ["citizens", "ten"]),
        (dict(settings={"Folkvale/PopulationManager.quantity": object()}), TypeError,
         ["Folkvale/PopulationManager.quantity"]),
    ],
)
def test_wrong_options_are_refused_with_the_command_lines_message(options, error, words):
    with pytest.raises(error) as caught:
        folkvale.Simulation(**options)
    for word in words:
        assert word in str(caught.value)


def test_settings_reach_the_crowd():
    # Citizens that burn energy faster have less of it.
    def mean_energy(settings):
        with folkvale.Simulation(seed=2, settings=settings, **SMALL) as sim:
            sim.run(minutes=0.25)
            return sim.agents().energy.mean()

    fast = {f"templates/{t}/Metabolism.metabolicRate_Day": 200
            for t in ("CitizenMan", "CitizenWoman")}
    assert mean_energy(fast) < mean_energy({}) - 10


def test_stepping_counts_frames_and_game_time(small_sim):
    assert (small_sim.frame, small_sim.time) == (0, 0.0)
    small_sim.step()
    small_sim.step(frames=59)
    assert small_sim.frame == 60
    assert small_sim.time == pytest.approx(1.0, abs=1e-4)
    small_sim.step(0)
    assert small_sim.frame == 60
    with pytest.raises(ValueError):
        small_sim.step(-1)


def test_run_covers_the_minutes_asked_in_whole_frames(small_sim):
    assert small_sim.run(minutes=0.25) is False
    assert small_sim.time == pytest.approx(15.0, abs=FRAME)
    small_sim.run(minutes=0.25)
    assert small_sim.time == pytest.approx(30.0, abs=FRAME)
    assert small_sim.frame == 1800
    with pytest.raises(ValueError):
        small_sim.run()
    with pytest.raises(ValueError):
        small_sim.run(minutes=0)
    with pytest.raises(ValueError):
        small_sim.run(minutes=20000)


def test_a_stop_condition_is_tested_every_so_many_seconds_of_game_time(small_sim):
    tested = []

    def after_ten_seconds(sim):
        tested.append(round(sim.time, 3))
        return sim.time >= 10.0 - 1e-6

    assert small_sim.run(minutes=1, until=after_ten_seconds, every=2.5) is True
    assert tested == [2.5, 5.0, 7.5, 10.0]
    assert small_sim.time == pytest.approx(10.0, abs=1e-4)


def test_stop_at_the_third_rebirth():
    with folkvale.Simulation(seed=3, **SMALL) as sim:
        rebirths = lambda s: int(s.events().kind.eq("reborn").sum())  # noqa: E731
        assert sim.run(minutes=5, until=lambda s: rebirths(s) >= 3, every=1) is True
        third = sim.events().query("kind == 'reborn'").game_time_s.iloc[2]
        # tested once a second: stopped within the second after the third rebirth
        assert third <= sim.time < third + 1 + 1e-3
        assert sim.time == pytest.approx(round(sim.time), abs=1e-4)
        # the run goes on from there
        assert sim.run(minutes=0.1) is False


def test_reporters_add_timeline_columns_at_their_times(small_sim):
    small_sim.add_reporter("alive", lambda s: len(s.agents()), every=5)
    small_sim.add_reporter("t", lambda s: s.time, every=10)
    small_sim.run(minutes=0.5)
    timeline = small_sim.timeline()
    assert list(timeline["game_time_s"]) == [0, 5, 10, 15, 20, 25, 30]
    assert list(timeline["alive"]) == [0] + [12] * 6
    t = list(timeline["t"])
    assert t[0::2] == pytest.approx([0, 10, 20, 30], abs=FRAME)
    assert all(math.isnan(v) for v in t[1::2])
    with pytest.raises(ValueError):
        small_sim.add_reporter("alive", len)
    with pytest.raises(ValueError):
        small_sim.add_reporter("citizens_alive", len)
    with pytest.raises(ValueError):
        small_sim.add_reporter("a,b", len)


def test_a_reporters_column_lands_in_the_reports_timeline(small_sim, tmp_path):
    small_sim.add_reporter("median_energy", lambda s: s.agents().energy.median(), every=5)
    small_sim.run(minutes=0.25)
    expected = small_sim.timeline()["median_energy"]
    small_sim.write_report(tmp_path)
    report = folkvale.read_report(tmp_path)
    assert list(report.timeline.columns)[-1] == "median_energy"
    assert list(report.timeline["median_energy"][1:]) == pytest.approx(list(expected[1:]))


def test_a_second_simulation_closes_the_first():
    first = folkvale.Simulation(seed=1, **SMALL)
    first.step(3)
    second = folkvale.Simulation(seed=2, **SMALL)
    with pytest.raises(RuntimeError, match="closed"):
        first.step()
    second.step(3)
    assert second.frame == 3
    second.close()
    with pytest.raises(RuntimeError, match="closed"):
        second.agents()


def test_a_finished_run_steps_no_more_but_writes_its_report_again(small_sim, tmp_path):
    with pytest.raises(RuntimeError, match="nothing to report"):
        small_sim.write_report(tmp_path / "a")
    small_sim.step(30)
    small_sim.write_report(tmp_path / "a")
    with pytest.raises(RuntimeError, match="over"):
        small_sim.step()
    small_sim.write_report(tmp_path / "b")
    assert (tmp_path / "a" / "events.csv").read_bytes() == (tmp_path / "b" / "events.csv").read_bytes()


CTRL_C = r"""
import signal, sys, threading, folkvale
# SIGINT to the main thread, held (blocked) until the engine steps its next frame: the
# Ctrl-C of a person, landing in a frame.
signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGINT})
sim = folkvale.Simulation(seed=4, citizens=12, spawn_at_once=True, threads=2)
def ctrl_c(s):
    if s.time > 0.5:
        signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGINT})
        signal.pthread_kill(threading.main_thread().ident, signal.SIGINT)
sim.add_reporter("ctrl_c", ctrl_c, every=1)
try:
    sim.run(minutes=600)
    print("not interrupted")
except KeyboardInterrupt as e:
    frame = sim.frame
    print("interrupted", e, round(sim.time, 3))
    sim.step(5)
    assert sim.frame == frame + 5
    assert len(sim.agents()) == 12
    sim.write_report("report")
    print("usable", sim.summary()["frames"] == frame + 5)
"""


def test_ctrl_c_stops_at_the_end_of_a_frame_and_leaves_the_run_usable(tmp_path):
    child = run_python(CTRL_C, cwd=tmp_path)
    out, err = child.communicate(timeout=120)
    assert child.returncode == 0, err
    assert "interrupted the run stopped at the end of frame 60 (1.00 s of game time)" in out
    assert "usable True" in out
    assert folkvale.read_report(tmp_path / "report").summary["frames"] == 65
