"""folkvale.Simulation: one run of `folkvale simulate`, stepped from Python."""

import io
import json
import math
import os
import shutil
import signal
import tempfile
import weakref

import numpy as np
import pandas as pd

from . import _folkvale

# The class-wide switch under which a completed mating records the partner's genome, so
# rebirth recombines remembered genomes (off by default, as in `folkvale simulate`).
EVOLUTION = "Folkvale/PopulationManager.evolution"

_SLACK = 1e-6  # the float frame step does not add up exactly (as in the program)
_MOST_MINUTES = 10080.0  # the command line's ceiling: a week of game time
_AGENT_COLUMNS = ["id", "x", "y", "z", "life_state", "chain_state", "last_action", "energy",
                  "connectedness", "mood_x", "mood_y", "mood_z", "genome"]
_EVENT_COLUMNS = ["game_time_s", "frame", "kind", "citizen", "other", "worker", "x", "y", "z",
                  "amount", "detail"]

# The engine's crowd is class-wide state: one open run per process.
_open_run = None


def _setting_text(path, value):
    """--set's PATH=VALUE: text as it is, anything else as JSON."""
    if not isinstance(path, str) or not path:
        raise TypeError(f"settings: a setting's path must be a text, not {path!r}")
    if isinstance(value, str):
        return f"{path}={value}"
    try:
        return f"{path}={json.dumps(value)}"
    except TypeError:
        raise TypeError(f"settings: {path}: {value!r} is no number, true/false, text or list")


def _whole(name, value):
    if isinstance(value, bool) or not isinstance(value, (int, np.integer)):
        raise TypeError(f"{name}: {value!r} is not a whole number")
    return str(int(value))


def _number(name, value):
    if isinstance(value, bool) or not isinstance(value, (int, float, np.integer, np.floating)):
        raise TypeError(f"{name}: {value!r} is not a number")
    return repr(float(value))


def _minutes_text(minutes):
    return format(minutes, ".17g")


class _Reporter:
    def __init__(self, name, measure, every, now):
        self.name = name
        self.measure = measure
        self.every = every
        self.values = {}  # nominal game time -> value
        # Measured at every multiple of `every`, from the first one not yet past.
        self.due = math.ceil((now - _SLACK) / every) * every


class Simulation:
    """A crowd scene run headless, as `folkvale simulate` runs it.

    scene, population, citizens, seed, threads, sample_every, agents_every, events,
    spawn_at_once are simulate's --scene, --population, --citizens, --seed, --threads,
    --sample-every, --agents, --no-events (False), --spawn-at-once; settings is a dict of
    --set's PATH: VALUE and setting_files a list of --set-file's files. Wrong ones raise
    ValueError with the program's message (a setting's closest names included).

    The run's game time is decided as it goes (step, run); write_report ends it and writes
    the report of the time run. One Simulation is open at a time in a process: opening
    another closes the earlier one.
    """

    def __init__(self, scene="Town", population=None, citizens=None, seed=1, threads=None,
                 settings=None, setting_files=None, sample_every=5.0, agents_every=None,
                 events=True, spawn_at_once=False):
        global _open_run
        words = ["--scene", os.fspath(scene), "--seed", _whole("seed", seed)]
        if population is not None:
            words += ["--population", os.fspath(population)]
        if citizens is not None:
            words += ["--citizens", _whole("citizens", citizens)]
        if threads is not None:
            words += ["--threads", _whole("threads", threads)]
        words += ["--sample-every", _number("sample_every", sample_every)]
        if agents_every is not None:
            words += ["--agents", _number("agents_every", agents_every)]
        if not events:
            words.append("--no-events")
        if spawn_at_once:
            words.append("--spawn-at-once")
        for file in setting_files or []:
            words += ["--set-file", os.fspath(file)]
        for path, value in (settings or {}).items():
            words += ["--set", _setting_text(path, value)]
        self._words = words
        self._sample_every = float(sample_every)
        self._reporters = {}
        self._planned = 0.0  # game seconds the run is to cover so far
        self._report = None

        if _open_run is not None and _open_run() is not None:
            _open_run().close()
        self._staging = tempfile.mkdtemp(prefix="folkvale-run-")
        try:
            self._run = _folkvale.EngineRun(words, self._staging)
        except BaseException:
            shutil.rmtree(self._staging, ignore_errors=True)
            self._run = None
            raise
        _open_run = weakref.ref(self)
        self._finalizer = weakref.finalize(self, shutil.rmtree, self._staging, True)

    # --- the run's life ---------------------------------------------------------------------

    def close(self):
        """Lets go of the engine (the report, if written, stays where it is)."""
        global _open_run
        self._run = None
        self._finalizer()
        if _open_run is not None and _open_run() is self:
            _open_run = None

    def __enter__(self):
        return self

    def __repr__(self):
        scene, seed = self._words[1], self._words[3]
        if self._run is None:
            return f"<folkvale.Simulation {scene}, seed {seed}, closed>"
        if not self._run.running:
            where = f"report in {self._report}" if self._report else "over"
            return f"<folkvale.Simulation {scene}, seed {seed}, {where}>"
        return (f"<folkvale.Simulation {scene}, seed {seed}, {self._run.time:.1f} s of game time, "
                f"frame {self._run.frame}>")

    def __exit__(self, *exc):
        self.close()
        return False

    def _engine(self):
        if self._run is None:
            raise RuntimeError("this Simulation is closed (a later one may have taken the engine)")
        return self._run

    @property
    def time(self):
        """Game time, in seconds."""
        return self._engine().time

    @property
    def frame(self):
        """Frames stepped."""
        return self._engine().frame

    # --- stepping ---------------------------------------------------------------------------

    def step(self, frames=1):
        """Steps `frames` frames (of 1/60 s of game time)."""
        count = int(_whole("frames", frames))
        if count < 0:
            raise ValueError(f"frames: {frames} is less than 0")
        self._advance(end=math.inf, frames=count)
        self._planned = max(self._planned, self.time)
        return self

    def run(self, minutes=None, until=None, every=None):
        """Runs `minutes` more minutes of game time, or until `until(sim)` is true, tested
        every `every` seconds of game time (default: the sampling interval). True when
        `until` stopped the run. Ctrl-C stops it at the end of a frame (KeyboardInterrupt)
        and leaves it usable."""
        if minutes is None and until is None:
            raise ValueError("run: give minutes, until, or both")
        if until is not None and not callable(until):
            raise TypeError(f"until: {until!r} is not callable")
        start = self.time
        if minutes is not None:
            minutes = float(_number("minutes", minutes))
            if not minutes > 0:
                raise ValueError(f"minutes: {minutes:g} is not a number of minutes above 0")
            end = start + minutes * 60.0
        else:
            end = _MOST_MINUTES * 60.0
        if end > _MOST_MINUTES * 60.0 + _SLACK:
            raise ValueError(f"minutes: the run would pass {_MOST_MINUTES:g} minutes of game time")
        if every is None:
            every = self._sample_every
        every = float(_number("every", every))
        if not every > 0:
            raise ValueError(f"every: {every:g} is not a number of seconds above 0")
        try:
            stopped = self._advance(end=end, until=until, every=every, start=start)
        except BaseException:
            if self._run is not None and self._run.running:
                self._planned = max(self._planned, self._run.time)
            raise
        # Run to its end, it covers the minutes asked (the last frame may pass them a little).
        self._planned = max(self._planned, self.time if stopped else end)
        return stopped

    def _advance(self, end, frames=None, until=None, every=None, start=0.0):
        run = self._engine()
        done = 0
        check = start + every if until is not None else math.inf
        while True:
            now = run.time
            if now >= end - _SLACK or (frames is not None and done >= frames):
                return False
            due = min([end, check] + [r.due for r in self._reporters.values()])
            left = (frames - done) if frames is not None else 2**62
            stepped, caught = run.advance(max(due, now), left)
            done += stepped
            if caught:
                self._interrupted(caught)
            now = run.time
            for reporter in self._reporters.values():
                if now >= reporter.due - _SLACK:
                    reporter.values[round(reporter.due, 6)] = reporter.measure(self)
                    while reporter.due <= now + _SLACK:
                        reporter.due += reporter.every
            if now >= check - _SLACK:
                if until(self):
                    return True
                while check <= now + _SLACK:
                    check += every

    def _interrupted(self, caught):
        if caught == signal.SIGINT:
            raise KeyboardInterrupt(
                f"the run stopped at the end of frame {self.frame} ({self.time:.2f} s of game "
                "time); it can go on")
        # Anything else (SIGTERM) ends the process, as it would have without the run.
        signal.raise_signal(caught)

    # --- measures ---------------------------------------------------------------------------

    def add_reporter(self, name, measure, every=None):
        """Measures `measure(sim)` every `every` seconds of game time (default: the sampling
        interval), from now; a column of timeline() and of the report's timeline.csv."""
        if not isinstance(name, str) or not name or any(c in name for c in ',"\n\r'):
            raise ValueError(f"reporter name {name!r} must be a text without commas, quotes or "
                             "line breaks")
        if not callable(measure):
            raise TypeError(f"measure: {measure!r} is not callable")
        every = self._sample_every if every is None else float(_number("every", every))
        if not every > 0:
            raise ValueError(f"every: {every:g} is not a number of seconds above 0")
        if name in self._reporters or name in self._timeline_columns():
            raise ValueError(f"the timeline has a column \"{name}\" already")
        reporter = _Reporter(name, measure, every, self.time)
        if abs(self.time - reporter.due) <= _SLACK:
            reporter.values[round(reporter.due, 6)] = measure(self)
            reporter.due += every
        self._reporters[name] = reporter

    def _timeline_columns(self):
        return self._engine().timeline_csv().split("\n", 1)[0].split(",")

    def agents(self):
        """Every citizen now: the columns of agents.csv (but its game time)."""
        c = self._engine().agent_columns()
        data = {name: c[name] for name in _AGENT_COLUMNS}
        data["chain_state"] = pd.arrays.IntegerArray(c["chain_state"], ~c["chain_state_known"])
        # The columns are new arrays of their own: no copy needed.
        return pd.DataFrame(data, copy=False)

    def events(self, since=0.0):
        """The crowd's events from game time `since` on: the columns of events.csv; a
        citizen, partner or worker that is none is <NA>."""
        c = self._engine().event_columns(float(_number("since", since)))
        data = {name: c[name] for name in _EVENT_COLUMNS}
        for name in ("citizen", "other", "worker"):
            data[name] = pd.arrays.IntegerArray(c[name], c[name] < 0)
        return pd.DataFrame(data, copy=False)

    def timeline(self):
        """The samples so far (timeline.csv's columns), then a column per reporter."""
        table = pd.read_csv(io.StringIO(self._engine().timeline_csv()))
        for reporter in self._reporters.values():
            table[reporter.name] = [_value_at(reporter, t) for t in table["game_time_s"]]
        return table

    def summary(self):
        """summary.json as it would be written now."""
        return json.loads(self._engine().summary_json())

    def citizen(self, id):
        """The viewer's view of the citizen with that registration number: its agents row,
        and `panel`, the lines of the viewer's inspector."""
        found = self._engine().citizen(int(_whole("id", id)))
        if found is None:
            raise KeyError(f"no citizen {id} in the crowd")
        return found

    # --- the report -------------------------------------------------------------------------

    def command_line(self, folder):
        """The `folkvale simulate` command that makes this run, its report in `folder`."""
        return (["folkvale", "simulate"] + self._words +
                ["--minutes", _minutes_text(self._planned / 60.0), "--quiet",
                 "--report", os.fspath(folder)])

    def write_report(self, folder):
        """Ends the run and writes its report in `folder`: the files of `folkvale simulate`
        for the time run, byte for byte those of command_line(folder) (but summary.json's
        "measured" block), timeline.csv with a column per reporter. After it the run steps
        no more; its report can be written again elsewhere."""
        folder = os.fspath(folder)
        run = self._engine()
        if self._planned <= 0.0:
            raise RuntimeError("nothing to report: the run has not started (step or run first)")
        run.write_report(folder, self._planned / 60.0, self.command_line(folder))
        if self._reporters:
            _add_reporter_columns(os.path.join(folder, "timeline.csv"), self._reporters.values())
        self._report = folder
        return folder


def _value_at(reporter, game_time):
    value = reporter.values.get(round(float(game_time), 6))
    if value is None:
        # timeline.csv's times have three decimals
        for t, v in reporter.values.items():
            if abs(t - game_time) < 5e-4:
                return v
    return value


def _cell(value):
    if value is None:
        return ""
    if isinstance(value, (bool, np.bool_)):
        return "true" if value else "false"
    if isinstance(value, (float, np.floating)):
        return "" if math.isnan(value) else repr(float(value))
    if isinstance(value, (int, np.integer)):
        return str(int(value))
    text = str(value)
    if any(c in text for c in ',"\n\r'):
        return '"' + text.replace('"', '""') + '"'
    return text


def _add_reporter_columns(file, reporters):
    with open(file, encoding="utf-8", newline="") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    out = [lines[0] + "".join("," + r.name for r in reporters)]
    for line in lines[1:]:
        t = float(line.split(",", 1)[0])
        out.append(line + "".join("," + _cell(_value_at(r, t)) for r in reporters))
    with open(file, "w", encoding="utf-8", newline="") as f:
        f.write("\n".join(out) + "\n")
