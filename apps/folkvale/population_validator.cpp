/*
 * Walks a population document the way the loader reads it and gathers every finding with its line.
 * checkText clears the earlier results, parses the text, goes down from the root through
 * Population to each ActorData entry, then runs the loader itself for refusals the walk did not
 * foresee, and sorts the findings by line. The walk writes straight into the validator's issue
 * list and also keeps the anchor positions, which checkAnchorsOn later tests against a scene, so
 * that call must come after checkText. The text output relies on the sorted order and on the
 * counts the walk leaves behind.
 */
#include "apps/folkvale/population_validator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>
#include <limits>
#include <set>

#include "apps/folkvale/anchor_check.hpp"
#include "apps/folkvale/text_file.hpp"
#include "crowd/population/population_db.hpp"
#include "crowd/population/population_limits.hpp"
#include "platform/core/input_limits.hpp"
#include "platform/anim/animation_clip.hpp"
#include "platform/core/json_types.hpp"
#include "platform/core/object_template.hpp"
#include "platform/core/resources.hpp"

namespace folkvale {

namespace {

// The file's names as the loader reads them: "_xHHHH_" stands for the character HHHH.
std::string decodedName(std::string_view name) {
    // Scans from left to right. "Quantos_x003A_" becomes "Quantos:", since 3A is the colon;
    // whatever is not a complete escape is copied one character at a time, its underscore
    // included.
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned code = 0;
        // The closing underscore sits at i + 6, so that index must lie inside the name before it
        // is read. An escape cut short by the end of the name stays as written.
        if (name[i] == '_' && i + 6 < name.size() && name[i + 1] == 'x' && name[i + 6] == '_') {
            auto [end, ec] = std::from_chars(name.data() + i + 2, name.data() + i + 6, code, 16);
            // Testing end makes sure all four digits were used: "_x3Gzz_" stops at G and stays
            // literal. Codes from 0x80 up do not fit in one UTF-8 byte, so those escapes are left
            // alone too.
            if (ec == std::errc() && end == name.data() + i + 6 && code < 0x80) {
                out += static_cast<char>(code);
                // Six here and one more from the loop step past the escape's seven characters.
                i += 6;
                continue;
            }
        }
        out += name[i];
    }
    return out;
}

// Turns nodes into findings during one checkText call. It holds references to the text and to the
// issue list, so both must outlive it.
class Checker {
  public:
    Checker(const std::string& text, std::vector<PopulationValidator::Issue>& issues)
        : text_(text), issues_(issues) {
        // Collected once, so that each clip check is a lookup instead of another pass over all
        // clips.
        for (const auto& clip : platform::AnimationClip::all()) clips_.insert(clip->name);
    }

    // Counts the line from the node's offset in the text. A negative offset, pugixml's sign that
    // it has none, is raised to 0 first, because the cast would turn it into a huge number.
    int line(const pugi::xml_node& n) const {
        return platform::lineOfOffset(
            text_, static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, n.offset_debug())));
    }
    // For findings that leave the file usable; fatal() below records the same fields with the flag
    // set.
    void add(const pugi::xml_node& at, std::string what) {
        issues_.push_back({line(at), std::move(what), false});
    }

    static std::string name(const pugi::xml_node& n) { return decodedName(n.name()); }

    void fatal(const pugi::xml_node& at, std::string what) {
        issues_.push_back({line(at), std::move(what), true});
    }

    // The loader's own rules and bounds.
    bool integer(const pugi::xml_node& at, std::string_view text, const std::string& what,
                 int lowest, int highest, int& out) {
        // The loader's own parser decides, so the limits and the wording of why match what a run
        // would say. On failure out is not touched: a caller that set it to 0 still has 0.
        std::string why;
        auto v = crowd::populationDB::wholeNumber(text, lowest, highest, why);
        if (!v) {
            fatal(at, what + " " + why + "; the loader rejects the file");
            return false;
        }
        out = *v;
        return true;
    }
    void number(const pugi::xml_node& at, std::string_view text, const std::string& what,
                float lowest, float highest) {
        // Only the verdict matters here; the parsed value is dropped.
        std::string why;
        if (!crowd::populationDB::number(text, lowest, highest, why))
            fatal(at, what + " " + why + "; the loader rejects the file");
    }
    void vector(const pugi::xml_node& node, const std::string& what) {
        // Axes found so far. An axis is entered before its number is checked, so a malformed x
        // gives one fatal finding and not a second one about a missing x.
        std::set<std::string> seen;
        for (auto c : node.children()) {
            if (c.type() != pugi::node_element) continue;
            const std::string n = name(c);
            if (n == "x" || n == "y" || n == "z") {
                seen.insert(n);
                constexpr float most = platform::InputLimits::kMaxCoordinate;
                number(c, c.text().get(), what + " " + n, -most, most);
            } else {
                add(c,
                    "element \"" + n + "\" is not read by the loader (" + what + " has x, y, z)");
            }
        }
        for (const char* axis : {"x", "y", "z"})
            if (!seen.count(axis))
                add(node, what + " has no " + axis + "; the loader reads it as 0");
    }
    bool templateLoads(const std::string& path) const {
        // An empty path is turned down before the resource loader is asked.
        return !path.empty() &&
               platform::Resources::load<platform::ObjectTemplate>(path) != nullptr;
    }
    void clip(const pugi::xml_node& at, const std::string& clipName, const std::string& what) {
        if (!clips_.count(clipName))
            add(at, what + " \"" + clipName +
                        "\" is no animation clip the engine knows; the worker goes without it");
    }
    void unknown(const pugi::xml_node& at, const std::string& where) {
        add(at, "element \"" + name(at) + "\" is not read by the loader (in " + where + ")");
    }

  private:
    const std::string& text_;
    std::vector<PopulationValidator::Issue>& issues_;
    std::set<std::string> clips_;
};

}  // namespace

bool PopulationValidator::checkFile(const std::filesystem::path& file, std::string& error) {
    // The result tells only whether the file could be read; a file full of problems still returns
    // true. When reading fails, checkText does not run and the findings of an earlier check stay
    // in place.
    auto text = TextFile::read(file, error);
    if (!text) return false;
    checkText(*text);
    return true;
}

void PopulationValidator::checkText(const std::string& text) {
    // Findings, anchors and counts all start afresh, so one validator can check several texts in
    // turn without mixing them.
    issues_.clear();
    anchorsSeen_.clear();
    entries_ = citizens_ = anchors_ = adults_ = children_ = workers_ = 0;
    pugi::xml_document doc;
    auto parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration,
                        pugi::encoding_auto);
    if (!parsed) {
        // Without a tree there is nothing to walk, so this is the only finding. Its line comes
        // from the offset where the parser stopped.
        issues_.push_back({platform::lineOfOffset(text, static_cast<std::size_t>(parsed.offset)),
                           std::string("the document does not parse: ") + parsed.description() +
                               "; the loader rejects the file",
                           true});
        return;
    }
    Checker check(text, issues_);
    auto root = doc.document_element();
    if (Checker::name(root) != "populationDB") {
        check.fatal(root, "the root element is \"" + Checker::name(root) +
                              "\", not \"populationDB\"; the loader rejects the file");
        return;
    }
    // The first Population element is the one examined. A second one fails the !population test
    // and is reported as not read.
    pugi::xml_node population;
    for (auto c : root.children()) {
        if (c.type() != pugi::node_element) continue;
        if (Checker::name(c) == "Population" && !population)
            population = c;
        else
            check.unknown(c, "populationDB");
    }
    if (!population) {
        // Like the returns above, this one leaves before the loader is run; a fatal finding is
        // already on the list.
        check.fatal(root, "there is no Population element: the loader changes nothing");
        return;
    }
    for (auto a : population.children()) {
        if (a.type() != pugi::node_element) continue;
        if (Checker::name(a) != "ActorData") {
            check.unknown(a, "Population");
            continue;
        }
        // Numbers entries from 1 and counts only ActorData elements, so other elements in between
        // do not shift the number shown in messages.
        ++entries_;
        const std::string entry = "entry " + std::to_string(entries_);
        bool quantityGiven = false;
        using Limits = crowd::PopulationLimits;
        for (auto at : a.attributes()) {
            const std::string n = decodedName(at.name());
            int v = 0;
            if (n == "Quantos:") {
                // Set before the value is checked, so a bad quantity is not also reported as
                // missing.
                quantityGiven = true;
                if (check.integer(a, at.value(), entry + " Quantos:", 0, Limits::kMaxQuantity, v))
                    citizens_ = v;
            } else if (n == "AnchorRadius:") {
                check.integer(a, at.value(), entry + " AnchorRadius:", 0, Limits::kMaxAnchorRadius,
                              v);
            } else if (n == "AnchorHeight:") {
                check.integer(a, at.value(), entry + " AnchorHeight:", -Limits::kMaxAnchorHeight,
                              Limits::kMaxAnchorHeight, v);
            } else if (n.rfind("xmlns", 0) != 0) {
                // Attributes that start with "xmlns" are namespace declarations and pass without a
                // finding, whether plain or with a prefix.
                check.add(a, "attribute \"" + n + "\" is not read by the loader (in ActorData)");
            }
        }
        if (!quantityGiven)
            check.add(a, entry + " has no Quantos: attribute; the quantity is read as 0");
        // Kept per entry because each entry must have both; the sums are added to the file's
        // totals at the end of the loop. Child templates have no such minimum and go straight to
        // the total.
        int entryAnchors = 0, entryAdults = 0;
        for (auto c : a.children()) {
            if (c.type() != pugi::node_element) continue;
            const std::string n = Checker::name(c);
            if (n == "Citizens" || n == "Children") {
                const bool adult = n == "Citizens";
                const std::string item = adult ? "Adultos:" : "Criancas:";
                for (auto t : c.children()) {
                    if (t.type() != pugi::node_element) continue;
                    if (Checker::name(t) != item) {
                        check.unknown(t, n);
                        continue;
                    }
                    const std::string path = t.text().get();
                    // A template that does not load is reported but not counted, so an entry whose
                    // adult templates all fail ends with entryAdults at 0 and becomes fatal below.
                    if (!check.templateLoads(path)) {
                        check.add(t, std::string(adult ? "adult" : "child") + " template \"" +
                                         path + "\" is no object template; the loader skips it");
                        continue;
                    }
                    adult ? ++entryAdults : ++children_;
                }
            } else if (n == "Position:") {
                for (auto p : c.children()) {
                    if (p.type() != pugi::node_element) continue;
                    if (Checker::name(p) != "Anchors:") {
                        check.unknown(p, "Position:");
                        continue;
                    }
                    // Numbering runs on through all Position: elements of the entry and starts
                    // again at 1 in the next entry.
                    ++entryAnchors;
                    check.vector(p, "anchor " + std::to_string(entryAnchors));
                    // A missing axis gives an empty text, which strtof reads as 0, the same value
                    // the finding in vector() announces. Malformed numbers have been made fatal
                    // there already.
                    const auto axis = [&](const char* n) {
                        return std::strtof(p.child(n).text().get(), nullptr);
                    };
                    anchorsSeen_.push_back(
                        {check.line(p), entryAnchors, {axis("x"), axis("y"), axis("z")}});
                }
            } else if (n == "Trabalhador:") {
                for (auto w : c.children()) {
                    if (w.type() != pugi::node_element) continue;
                    if (Checker::name(w) != "Workers:") {
                        check.unknown(w, "Trabalhador:");
                        continue;
                    }
                    // Unlike anchors, workers are numbered through the whole file, not per entry.
                    ++workers_;
                    const std::string worker = "worker " + std::to_string(workers_);
                    // A worker without a tipo element is treated as type 0 and so needs no
                    // delivery point.
                    int tipo = 0;
                    bool hasTemplate = false, hasDelivery = false;
                    for (auto f : w.children()) {
                        if (f.type() != pugi::node_element) continue;
                        const std::string field = Checker::name(f);
                        int v = 0;
                        if (field == "tipo") {
                            if (check.integer(f, f.text().get(), worker + " tipo", 0,
                                              std::numeric_limits<int>::max(), v)) {
                                tipo = v;
                                // integer() accepts anything from 0 up, so the upper bound is
                                // tested here with its own message. A tipo of 2 gets this finding
                                // and then skips the delivery check, which looks for exactly 1.
                                if (v > 1)
                                    check.fatal(f, worker + " tipo must be 0 or 1, not " +
                                                       std::to_string(v) +
                                                       "; the loader rejects the file");
                            }
                        } else if (field == "count") {
                            check.integer(f, f.text().get(), worker + " count", 0,
                                          Limits::kMaxWorkerCount, v);
                        } else if (field == "nome") {
                            // Set even when the path does not load, so a wrong nome gives one
                            // finding, not a second one claiming it is absent.
                            hasTemplate = true;
                            const std::string path = f.text().get();
                            if (!check.templateLoads(path))
                                check.add(
                                    f,
                                    worker + " template \"" + path +
                                        "\" is no object template; the factory skips the worker");
                        } else if (field == "posicao" || field == "delivery") {
                            hasDelivery = hasDelivery || field == "delivery";
                            check.vector(f, worker + " " + field);
                        } else if (field == "raioAtracao" || field == "freedom") {
                            check.number(f, f.text().get(), worker + " " + field, 0.0f,
                                         Limits::kMaxWorkerRadius);
                        } else if (field == "animacao" || field == "animacao2") {
                            check.clip(f, f.text().get(), worker + " " + field);
                        } else {
                            check.unknown(f, "Workers:");
                        }
                    }
                    // These two checks wait until all fields have been seen, since tipo, nome and
                    // delivery may come in any order.
                    if (!hasTemplate)
                        check.add(w, worker + " has no template (nome); the factory skips it");
                    if (tipo == 1 && !hasDelivery)
                        check.add(w, worker +
                                         " delivers (tipo 1) but has no delivery point; it goes to "
                                         "(0, 0, 0)");
                }
            } else {
                check.unknown(c, "ActorData");
            }
        }
        // Judged per entry: one entry without anchors makes the file fatal even if the others are
        // complete.
        if (entryAnchors == 0) check.fatal(a, entry + " has no anchors: no citizen can be placed");
        if (entryAdults == 0)
            check.fatal(a, entry + " has no adult template that loads: no citizen can be created");
        anchors_ += entryAnchors;
        adults_ += entryAdults;
    }
    if (entries_ == 0)
        check.fatal(population,
                    "the Population element holds no ActorData entry: the loader changes nothing");

    // Whatever else the loader would refuse is still reported.
    std::string loaderError;
    // The loader's message is added only when nothing fatal has been found, so a refusal already
    // explained with a line is not repeated. It has no line of its own, and its 0 sorts it to the
    // front.
    if (!crowd::populationDB::fromXml(text, loaderError) && !fatal())
        issues_.push_back({0, loaderError, true});
    // Findings do not arrive in line order: a missing Quantos: or missing anchors carry the line
    // of the ActorData element, yet the anchors are judged after its children. The stable sort
    // keeps findings on one line in the order they were made.
    std::stable_sort(issues_.begin(), issues_.end(),
                     [](const Issue& a, const Issue& b) { return a.line < b.line; });
}

void PopulationValidator::checkAnchorsOn(const AnchorCheck& scene) {
    // Uses the positions kept by the last checkText and appends to its findings, so a second call
    // for the same text would list the same anchors again.
    for (const AnchorSeen& a : anchorsSeen_)
        if (!scene.onMesh(a.position))
            issues_.push_back({a.line, scene.offMesh(a.number, a.position), true});
    // The new findings were put at the end; without sorting again, firstFatal could return a later
    // line than the earliest one.
    std::stable_sort(issues_.begin(), issues_.end(),
                     [](const Issue& a, const Issue& b) { return a.line < b.line; });
}

namespace {

std::string located(const std::string& file, const PopulationValidator::Issue& i) {
    return i.line > 0 ? fmt::format("{}:{}: {}", file, i.line, i.what)
                      : fmt::format("{}: {}", file, i.what);
}

}  // namespace

std::string PopulationValidator::firstFatal(const std::string& file) const {
    // Since the list is sorted, the first fatal entry is also the one with the lowest line. The
    // result is empty when nothing is fatal, even if lesser findings exist.
    for (const auto& i : issues_)
        if (i.fatal) return located(file, i);
    return {};
}

std::vector<std::string> PopulationValidator::report(const std::string& file) const {
    std::vector<std::string> lines;
    for (const auto& i : issues_) lines.push_back(located(file, i));
    // The counts are shown only when there are no findings at all; a single non-fatal one gives "1
    // problem" instead.
    if (issues_.empty())
        lines.push_back(
            fmt::format("{}: clean: {} {}, {} citizens, {} anchors, {} adult and {} child "
                        "templates, {} worker definitions",
                        file, entries_, entries_ == 1 ? "entry" : "entries", citizens_, anchors_,
                        adults_, children_, workers_));
    else
        lines.push_back(fmt::format("{}: {} {}", file, issues_.size(),
                                    issues_.size() == 1 ? "problem" : "problems"));
    return lines;
}

}  // namespace folkvale
