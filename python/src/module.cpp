// folkvale._folkvale: the engine side of the Python package. Tables leave as numpy arrays
// (strings as lists of shared str objects), built in one pass over the crowd; the engine
// steps with the GIL released.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

#include "apps/folkvale/settings_listing.hpp"
#include "python/src/engine_run.hpp"

namespace py = pybind11;

namespace folkvale::python {

namespace {

// Stands for a missing number in the columns of doubles, which have no other way to mark a gap.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Equal texts as one Python object each: a column of a few distinct words costs a
// reference per row.
class SharedStrings {
  public:
    // Returns a borrowed handle: the map owns the string, so a caller that keeps it must take a
    // reference of its own, as ObjectColumn::put does.
    py::handle operator()(const std::string& text) {
        // A run of equal rows is answered by one comparison, without hashing the text.
        if (last_ && last_->first == text) return last_->second;
        auto it = made_.find(text);
        if (it == made_.end()) it = made_.emplace(text, py::str(text)).first;
        // The address stays good while the map grows, because an unordered_map does not move its
        // elements when it rehashes.
        last_ = &*it;
        return it->second;
    }

  private:
    std::unordered_map<std::string, py::str> made_;
    const std::pair<const std::string, py::str>* last_ = nullptr;  // rows often repeat
};

// A column of Python objects (numpy's "O"), so pandas takes it as it is rather than
// looking through a list. Its slots start empty; put fills one with a new reference.
class ObjectColumn {
  public:
    // slots_ points into the array's own memory, which array_ keeps alive. Both put and take
    // change reference counts, so they need the GIL, and neither checks the row against the size.
    explicit ObjectColumn(std::size_t rows)
        : array_(py::dtype("O"), std::vector<py::ssize_t>{static_cast<py::ssize_t>(rows)}),
          slots_(static_cast<PyObject**>(array_.mutable_data())) {}
    // For an item that somebody else owns: the extra reference made here is the one the slot
    // keeps.
    void put(std::size_t row, py::handle item) { take(row, item.inc_ref().ptr()); }
    // Takes over a reference the caller already owns, without adding one. The X form of the
    // release accepts the null of a slot not filled yet.
    void take(std::size_t row, PyObject* owned) {
        Py_XDECREF(slots_[row]);
        slots_[row] = owned;
    }
    operator py::object() const { return array_; }

  private:
    py::array array_;
    PyObject** slots_;
};

// The columns of a table, by name, in order.
py::dict named(std::initializer_list<std::pair<const char*, py::object>> columns) {
    // A Python dict keeps the order of insertion, so the list's order becomes the order of the
    // table's columns.
    py::dict out;
    for (const auto& [name, values] : columns) out[name] = values;
    return out;
}

// The array's values are not set to anything, so the caller has to write all its rows.
template <class T>
py::array_t<T> column(std::size_t rows) {
    return py::array_t<T>(static_cast<py::ssize_t>(rows));
}

// Builds one array per field and fills them all in a single pass. An optional number that is
// missing becomes NaN; the chain state is an integer and cannot hold NaN, so it gets a second
// column that says whether it is known.
py::dict agentColumns(const std::vector<AgentRecord>& agents) {
    const std::size_t n = agents.size();
    auto id = column<std::int64_t>(n), chain = column<std::int64_t>(n);
    auto hasChain = column<bool>(n);
    auto x = column<double>(n), y = column<double>(n), z = column<double>(n);
    auto energy = column<double>(n), connectedness = column<double>(n);
    auto moodX = column<double>(n), moodY = column<double>(n), moodZ = column<double>(n);
    ObjectColumn life(n), action(n), genome(n);
    SharedStrings shared;
    // These views check the number of dimensions and writability once and then write without
    // bounds checks. That holds here because the arrays have n rows and i stays below n.
    auto idW = id.mutable_unchecked<1>();
    auto chainW = chain.mutable_unchecked<1>();
    auto hasChainW = hasChain.mutable_unchecked<1>();
    auto xW = x.mutable_unchecked<1>(), yW = y.mutable_unchecked<1>(), zW = z.mutable_unchecked<1>();
    auto eW = energy.mutable_unchecked<1>(), cW = connectedness.mutable_unchecked<1>();
    auto mxW = moodX.mutable_unchecked<1>(), myW = moodY.mutable_unchecked<1>(),
         mzW = moodZ.mutable_unchecked<1>();
    for (std::size_t k = 0; k < n; ++k) {
        const AgentRecord& a = agents[k];
        const auto i = static_cast<py::ssize_t>(k);
        idW(i) = a.id;
        xW(i) = a.position.x;
        yW(i) = a.position.y;
        zW(i) = a.position.z;
        life.put(k, shared(a.lifeState));
        hasChainW(i) = a.chainState.has_value();
        // A missing state and a real state 0 both give 0 here; chain_state_known tells them apart.
        chainW(i) = a.chainState.value_or(0);
        action.put(k, shared(a.lastAction));
        eW(i) = a.energy.value_or(kNone);
        cW(i) = a.connectedness.value_or(kNone);
        mxW(i) = a.mood ? a.mood->x : kNone;
        myW(i) = a.mood ? a.mood->y : kNone;
        mzW(i) = a.mood ? a.mood->z : kNone;
        // Genomes bypass the shared strings and get a new object per row. release gives up the
        // reference and take keeps it, so the count stays at one; put would add a second that
        // nobody gives back.
        genome.take(k, py::str(a.genome).release().ptr());
    }
    return named({{"id", id}, {"x", x}, {"y", y}, {"z", z}, {"life_state", life},
                  {"chain_state", chain}, {"chain_state_known", hasChain},
                  {"last_action", action}, {"energy", energy}, {"connectedness", connectedness},
                  {"mood_x", moodX}, {"mood_y", moodY}, {"mood_z", moodZ}, {"genome", genome}});
}

// Same layout as the agents' table, one row per event in the order given. Writes go through
// mutable_at, which checks the index each time.
py::dict eventColumns(const std::vector<crowd::CrowdEvent>& events) {
    const std::size_t n = events.size();
    auto time = column<double>(n), x = column<double>(n), y = column<double>(n),
         z = column<double>(n), amount = column<double>(n);
    auto frame = column<std::int64_t>(n), citizen = column<std::int64_t>(n),
         other = column<std::int64_t>(n), worker = column<std::int64_t>(n);
    ObjectColumn kind(n), detail(n);
    SharedStrings shared;
    for (std::size_t k = 0; k < n; ++k) {
        const crowd::CrowdEvent& e = events[k];
        const auto i = static_cast<py::ssize_t>(k);
        time.mutable_at(i) = e.gameTime;
        frame.mutable_at(i) = e.frame;
        // The name is copied into a std::string because the lookup is keyed by one. Kinds and
        // details share the same lookup, so a text found in both columns is still one object.
        kind.put(k, shared(std::string(crowd::eventKindName(e.kind))));
        citizen.mutable_at(i) = e.citizen;
        other.mutable_at(i) = e.other;
        worker.mutable_at(i) = e.worker;
        x.mutable_at(i) = e.position.x;
        y.mutable_at(i) = e.position.y;
        z.mutable_at(i) = e.position.z;
        amount.mutable_at(i) = e.amount;
        detail.put(k, shared(std::string(e.detail)));
    }
    return named({{"game_time_s", time}, {"frame", frame}, {"kind", kind}, {"citizen", citizen},
                  {"other", other}, {"worker", worker}, {"x", x}, {"y", y}, {"z", z},
                  {"amount", amount}, {"detail", detail}});
}

// One citizen as plain Python values. Unlike in the columns, a missing value is None here, not NaN
// or 0, and the mood is one tuple of three numbers.
py::dict agentRow(const AgentRecord& a) {
    py::dict row;
    row["id"] = a.id;
    row["x"] = a.position.x;
    row["y"] = a.position.y;
    row["z"] = a.position.z;
    row["life_state"] = a.lifeState;
    // Both branches are wrapped as py::object because the conditional operator needs a common
    // type.
    row["chain_state"] = a.chainState ? py::object(py::int_(*a.chainState)) : py::object(py::none());
    row["last_action"] = a.lastAction;
    row["energy"] = a.energy ? py::object(py::float_(*a.energy)) : py::object(py::none());
    row["connectedness"] =
        a.connectedness ? py::object(py::float_(*a.connectedness)) : py::object(py::none());
    row["mood"] = a.mood ? py::object(py::make_tuple(a.mood->x, a.mood->y, a.mood->z))
                         : py::object(py::none());
    row["genome"] = a.genome;
    return row;
}

// The program's own listing of what --set reaches in a scene, as JSON text.
std::string settingsListing(const std::string& scene) {
    std::string error;
    auto listing = SettingsListing::of(scene, error);
    // pybind11 turns std::invalid_argument into Python's ValueError, and std::runtime_error, which
    // the run throws, into RuntimeError.
    if (!listing) throw std::invalid_argument(error);
    return SettingsListing::json(*listing).dump();
}

}  // namespace

}  // namespace folkvale::python

PYBIND11_MODULE(_folkvale, m) {
    using folkvale::python::EngineRun;
    namespace fp = folkvale::python;
    m.doc() = "The folkvale crowd engine (use the folkvale package, not this module)";

    py::class_<EngineRun>(m, "EngineRun")
        .def(py::init<std::vector<std::string>, std::filesystem::path>(), py::arg("words"),
             py::arg("staging"))
        .def(
            "advance",
            [](EngineRun& run, double until, std::int64_t frames) {
                // Called while the GIL is still held, so no other Python thread comes between its
                // check and its mark. It also stands before the guard below: if it throws because
                // another thread is stepping, no guard exists yet that would clear that thread's
                // mark.
                run.beginStepping();
                // Clears the mark on the way out, also when advance throws.
                struct Done {
                    EngineRun& run;
                    ~Done() { run.endStepping(); }
                } marked{run};
                EngineRun::Advanced done;
                {
                    // The inner block ends before the tuple is made, because creating Python
                    // objects needs the GIL. The guard outside it is destroyed later, so the mark
                    // is cleared with the GIL held again.
                    py::gil_scoped_release free;
                    done = run.advance(until, frames);
                }
                return py::make_tuple(done.frames, done.signal);
            },
            py::arg("until"), py::arg("frames"))
        .def_property_readonly("running", &EngineRun::running)
        .def_property_readonly("time", &EngineRun::time)
        .def_property_readonly("frame", &EngineRun::frame)
        .def("agent_columns", [](const EngineRun& run) { return fp::agentColumns(run.agents()); })
        .def(
            "event_columns",
            [](const EngineRun& run, double since) { return fp::eventColumns(run.events(since)); },
            py::arg("since"))
        .def("timeline_csv", &EngineRun::timelineCsv)
        .def("summary_json", &EngineRun::summaryJson)
        .def(
            "citizen",
            [](const EngineRun& run, int id) -> py::object {
                // An unknown id gives None, not an exception; a run that is over or stepping still
                // throws.
                auto c = run.citizen(id);
                if (!c) return py::none();
                py::dict out = fp::agentRow(c->record);
                // Added to the row here because the panel's lines are not part of AgentRecord. A
                // citizen without a behaviour gets an empty list.
                out["panel"] = c->panel;
                return out;
            },
            py::arg("id"))
        .def("write_report", &EngineRun::writeReport, py::arg("folder"), py::arg("minutes"),
             py::arg("command_line"));

    // A plain function of the module: it takes a scene and needs no run.
    m.def("settings_listing", &fp::settingsListing, py::arg("scene"));
}
