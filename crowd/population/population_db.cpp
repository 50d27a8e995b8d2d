/*
 * Turns the text of a population file into a populationDB and back again. fromXml lets pugixml
 * build a tree, then a Reader walks it and makes one ActorData per entry, checking each number
 * against its range on the way. A refused value throws ReadError from however deep the Reader is,
 * and fromXml turns that into its error string. toXml builds a tree from the list and saves it.
 * Names are decoded before they are compared and encoded when written, so the constants below hold
 * the plain spelling with its colon.
 */
#include "crowd/population/population_db.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "crowd/population/population_limits.hpp"
#include "crowd/population/xml_numbers.hpp"
#include "platform/core/input_limits.hpp"
#include "platform/core/json_types.hpp"

namespace crowd {

namespace {

// Element and attribute names as they appear in the file (decoded).
constexpr const char* kPopulation = "Population";
constexpr const char* kActorData = "ActorData";
constexpr const char* kQuantos = "Quantos:";
constexpr const char* kAnchorRadius = "AnchorRadius:";
constexpr const char* kAnchorHeight = "AnchorHeight:";
constexpr const char* kCitizens = "Citizens";
constexpr const char* kAdultos = "Adultos:";
constexpr const char* kChildren = "Children";
constexpr const char* kCriancas = "Criancas:";
constexpr const char* kPosition = "Position:";
constexpr const char* kAnchors = "Anchors:";
constexpr const char* kTrabalhador = "Trabalhador:";
constexpr const char* kWorkers = "Workers:";

// XML names cannot hold a colon here: the serializer writes characters that are not
// allowed in a name as _xHHHH_.
std::string encodeName(std::string_view name) {
    // Only the colon is escaped, so "Quantos:" becomes "Quantos_x003A_". A new name with some
    // other character that XML forbids would need its own case here.
    std::string out;
    for (char c : name) {
        if (c == ':')
            out += "_x003A_";
        else
            out += c;
    }
    return out;
}

// isxdigit is undefined for negative values, which a plain char can hold for bytes from 0x80 up,
// hence the cast.
bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Covers code points up to 0xFFFF, as far as the four hex digits of an escape reach, so there is
// no four-byte form. For example 0xE9 takes the middle branch and gives the bytes C3 A9.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The reverse of encodeName, but for any four-digit escape: "Quantos_x003A_" gives "Quantos:".
// Text that does not match the whole pattern is copied as it stands, so a name without escapes
// comes out unchanged.
std::string decodeName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // An escape is seven characters long. The length test comes before the look at name[i + 1]
        // and beyond, so a name that ends in the middle of an escape is never read past its end.
        if (name[i] == '_' && i + 6 < name.size() && name[i + 1] == 'x' && isHex(name[i + 2]) &&
            isHex(name[i + 3]) && isHex(name[i + 4]) && isHex(name[i + 5]) && name[i + 6] == '_') {
            std::uint32_t cp = 0;
            std::from_chars(name.data() + i + 2, name.data() + i + 6, cp, 16);
            appendUtf8(out, cp);
            // Six here and one from the loop's own step pass over all seven characters.
            i += 6;
        } else {
            out += name[i];
        }
    }
    return out;
}

// The result is a view into the caller's text, valid only as long as that text is. Blank input
// gives an empty view, so callers must check before taking front().
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Why a number is refused; ranges from 0 read as "negative" and "more than".
std::string outOfRange(std::string_view t, bool below, double lowest, double highest) {
    // With a range of 0 to 1000, -4 gives "is negative: -4" and 1001 gives "is more than 1000:
    // 1001". A range that starts elsewhere names both its ends instead.
    if (lowest == 0) return below ? "is negative: " + std::string(t)
                                  : fmt::format("is more than {:g}: {}", highest, t);
    return "is out of range: " + std::string(t) + " (" + platform::rangeText(lowest, highest) + ")";
}

// A type of its own, so that fromXml catches refused values alone and lets other exceptions, such
// as running out of memory, pass through.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the entries out of a parsed tree. It keeps a reference to the source text, which must
// outlive it and be the text the tree was parsed from, because fail() counts lines in it. Parts
// that are absent leave the defaults of the data types in place; parts that are present but wrong
// end the whole read through fail().
class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}

    // pugixml gives a negative offset when it has none for a node. Raising that to 0 keeps the
    // cast from wrapping to a huge offset, and the message then points at the start of the text.
    [[noreturn]] void fail(const pugi::xml_node& at, const std::string& what) const {
        throw ReadError(what + " (line " +
                        std::to_string(platform::lineOfOffset(text_, static_cast<std::size_t>(
                                                                         std::max<std::ptrdiff_t>(0, at.offset_debug())))) +
                        ")");
    }

    // The type test comes first, so character data and other nodes that are not elements never
    // match.
    static bool named(const pugi::xml_node& n, const char* decoded) {
        return n.type() == pugi::node_element && decodeName(n.name()) == decoded;
    }
    // The first match wins and later elements of the same name are ignored. When there is none the
    // result is a null node, which tests as false in the callers' conditions.
    static pugi::xml_node child(const pugi::xml_node& parent, const char* decoded) {
        for (auto c : parent.children())
            if (named(c, decoded)) return c;
        return {};
    }
    // Works like child(): a null attribute, which tests as false, stands for a missing one.
    static pugi::xml_attribute attribute(const pugi::xml_node& node, const char* decoded) {
        for (auto a : node.attributes())
            if (decodeName(a.name()) == decoded) return a;
        return {};
    }

    // wholeNumber's reason starts with "is", so that "worker count" and the reason join into one
    // sentence: "worker count is negative: -4". The caller's text for what must therefore be a
    // bare subject.
    int integer(const pugi::xml_node& at, std::string_view text, const std::string& what,
                int lowest, int highest) const {
        std::string why;
        auto v = populationDB::wholeNumber(text, lowest, highest, why);
        if (!v) fail(at, what + " " + why);
        return *v;
    }

    float number(const pugi::xml_node& at, std::string_view text, const std::string& what,
                 float lowest, float highest) const {
        std::string why;
        auto v = populationDB::number(text, lowest, highest, why);
        if (!v) fail(at, what + " " + why);
        return *v;
    }

    // An absent axis keeps the value a new Vector3 has, while one that is present must hold a
    // number within kMaxCoordinate either way. The axis letter joins the message, as in "anchor y
    // is not a number".
    platform::Vector3 vector(const pugi::xml_node& node, const std::string& what) const {
        platform::Vector3 v;
        const char* axes[] = {"x", "y", "z"};
        float* out[] = {&v.x, &v.y, &v.z};
        constexpr float most = platform::InputLimits::kMaxCoordinate;
        for (int i = 0; i < 3; ++i) {
            auto c = child(node, axes[i]);
            if (c) *out[i] = number(c, c.text().get(), what + " " + axes[i], -most, most);
        }
        return v;
    }

    // An empty element still adds an empty string, so the result has one entry per matching
    // element, in document order.
    std::vector<std::string> strings(const pugi::xml_node& list, const char* item) const {
        std::vector<std::string> out;
        for (auto c : list.children())
            if (named(c, item)) out.emplace_back(c.text().get());
        return out;
    }

    TrabalhadorData worker(const pugi::xml_node& w) const {
        TrabalhadorData d;
        using Limits = PopulationLimits;
        if (auto c = child(w, "tipo")) {
            // The upper bound is left wide on purpose: a 2 gets past this call and is refused by
            // the next line with a message that names the two allowed values. Negative numbers are
            // already refused here.
            d.tipo = integer(c, c.text().get(), "worker tipo", 0, std::numeric_limits<int>::max());
            if (d.tipo > 1) fail(c, "worker tipo must be 0 or 1: " + std::to_string(d.tipo));
        }
        if (auto c = child(w, "count"))
            d.count = integer(c, c.text().get(), "worker count", 0, Limits::kMaxWorkerCount);
        if (auto c = child(w, "nome")) d.nome = c.text().get();
        if (auto c = child(w, "posicao")) d.posicao = vector(c, "worker posicao");
        if (auto c = child(w, "raioAtracao"))
            d.raioAtracao =
                number(c, c.text().get(), "worker raioAtracao", 0.0f, Limits::kMaxWorkerRadius);
        if (auto c = child(w, "animacao")) d.animacao = c.text().get();
        if (auto c = child(w, "delivery")) d.delivery = vector(c, "worker delivery");
        if (auto c = child(w, "freedom"))
            d.freedom = number(c, c.text().get(), "worker freedom", 0.0f, Limits::kMaxWorkerRadius);
        if (auto c = child(w, "animacao2")) d.animacao2 = c.text().get();
        return d;
    }

    ActorData actor(const pugi::xml_node& a) const {
        ActorData d;
        using Limits = PopulationLimits;
        // Attributes are reported against their element, since fail() needs a node to find the
        // line.
        if (auto at = attribute(a, kQuantos))
            d.quantidade = integer(a, at.value(), "Quantos:", 0, Limits::kMaxQuantity);
        if (auto at = attribute(a, kAnchorRadius))
            d.anchorRadius = integer(a, at.value(), "AnchorRadius:", 0, Limits::kMaxAnchorRadius);
        // Unlike the radius above, the height may be negative, so its range is the same distance
        // either side of 0.
        if (auto at = attribute(a, kAnchorHeight))
            d.anchorHeight = integer(a, at.value(), "AnchorHeight:", -Limits::kMaxAnchorHeight,
                                     Limits::kMaxAnchorHeight);
        // A missing container and an empty one both leave the list empty. Inside the containers,
        // elements with other names are passed over without an error.
        if (auto c = child(a, kCitizens)) d.adults = strings(c, kAdultos);
        if (auto c = child(a, kChildren)) d.children = strings(c, kCriancas);
        if (auto c = child(a, kPosition))
            for (auto p : c.children())
                if (named(p, kAnchors)) d.anchors.push_back(vector(p, "anchor"));
        if (auto c = child(a, kTrabalhador))
            for (auto w : c.children())
                if (named(w, kWorkers)) d.worker.push_back(worker(w));
        return d;
    }

private:
    const std::string& text_;
};

// Writes all three axes, zeros included, although vector() would accept a document that leaves
// some out.
void writeVector(pugi::xml_node parent, const char* name, const platform::Vector3& v) {
    auto n = parent.append_child(name);
    n.append_child("x").text().set(XmlNumbers::floatText(v.x).c_str());
    n.append_child("y").text().set(XmlNumbers::floatText(v.y).c_str());
    n.append_child("z").text().set(XmlNumbers::floatText(v.z).c_str());
}

// An unset string writes no element at all, while a set but empty one writes an empty element.
// worker() assigns a string only when its element exists, so the two stay distinct when the file
// is read back.
void writeOptional(pugi::xml_node parent, const char* name, const std::optional<std::string>& s) {
    if (s) parent.append_child(name).text().set(s->c_str());
}

// A sign and digits only, however many: a whole number, if perhaps past an int.
bool isWholeNumeral(std::string_view t) {
    // At most one sign is removed: "+-5" fails on the second sign, and a lone "-" fails because
    // nothing is left.
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Tells apart text that is no whole number and a whole number outside the range, so each gets its
// own message. When parseInt gives nothing, isWholeNumeral decides which it was: "many" is not a
// whole number, "99999999999" is out of range.
std::optional<int> populationDB::wholeNumber(std::string_view text, int lowest, int highest,
                                             std::string& why) {
    const std::string_view t = trim(text);
    const std::optional<int> v = XmlNumbers::parseInt(text);
    if (!v && !isWholeNumeral(t)) {
        why = "is not a whole number: \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    if (!v || *v < lowest || *v > highest) {
        // Without an int to compare, the sign tells which end was passed. front() is reached only
        // when v is unset, and by then isWholeNumeral has shown that t is not empty.
        const bool below = v ? *v < lowest : t.front() == '-';
        why = outOfRange(t, below, lowest, highest);
        return std::nullopt;
    }
    return v;
}

std::optional<float> populationDB::number(std::string_view text, float lowest, float highest,
                                          std::string& why) {
    const std::string_view t = trim(text);
    std::optional<float> v = XmlNumbers::parseFloat(text);
    if (!v) {
        // A numeral past a float's range is out of range rather than no number.
        double wide = 0;
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), wide);
        // "1e39" does not fit a float but does fit a double, so with a limit of 1000 it reads "is
        // more than 1000: 1e39". The end test refuses a numeral with something after it, such as
        // "1e39m". from_chars skips no leading spaces, which is why it is given the trimmed t.
        if (!t.empty() && ec == std::errc() && end == t.data() + t.size() && std::isfinite(wide)) {
            why = outOfRange(t, wide < lowest, lowest, highest);
            return std::nullopt;
        }
    }
    // NaN compares false with both limits, so without this test it would pass the range check
    // below.
    if (!v || !std::isfinite(*v)) {
        why = "is not a number: \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    if (*v < lowest || *v > highest) {
        why = outOfRange(t, *v < lowest, lowest, highest);
        return std::nullopt;
    }
    return v;
}

std::optional<populationDB> populationDB::fromXml(const std::string& text, std::string& error) {
    pugi::xml_document doc;
    // encoding_auto recognises the byte-order mark that toXml writes. Keeping the declaration adds
    // a node before the root, which document_element() steps over.
    auto result = doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration,
                                  pugi::encoding_auto);
    if (!result) {
        error = std::string("the document does not parse: ") + result.description() + " (line " +
                std::to_string(platform::lineOfOffset(text, static_cast<std::size_t>(result.offset))) + ")";
        return std::nullopt;
    }
    Reader reader(text);
    auto root = doc.document_element();
    if (!Reader::named(root, "populationDB")) {
        error = "the root element is \"" + std::string(root.name()) + "\", not \"populationDB\"";
        return std::nullopt;
    }
    try {
        // A document without a Population element is accepted and gives an empty list. The db
        // lives inside the try block, so when a later entry is refused the ones already read go
        // with it and the caller gets nothing.
        populationDB db;
        if (auto population = Reader::child(root, kPopulation))
            for (auto a : population.children())
                if (Reader::named(a, kActorData)) db.list.push_back(reader.actor(a));
        return db;
    } catch (const ReadError& e) {
        error = e.what();
        return std::nullopt;
    }
}

std::string populationDB::toXml() const {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    auto root = doc.append_child("populationDB");
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    auto population = root.append_child(kPopulation);
    for (const auto& a : list) {
        auto actor = population.append_child(kActorData);
        // pugixml copies names, so the temporary string that encodeName returns needs to last only
        // for the call.
        actor.append_attribute(encodeName(kQuantos).c_str()) = a.quantidade;
        actor.append_attribute(encodeName(kAnchorRadius).c_str()) = a.anchorRadius;
        actor.append_attribute(encodeName(kAnchorHeight).c_str()) = a.anchorHeight;
        // Containers are written even when their lists are empty. This name and kChildren hold no
        // colon and so go in without encodeName; the other two containers need it.
        auto citizens = actor.append_child(kCitizens);
        for (const auto& s : a.adults) citizens.append_child(encodeName(kAdultos).c_str()).text().set(s.c_str());
        auto children = actor.append_child(kChildren);
        for (const auto& s : a.children) children.append_child(encodeName(kCriancas).c_str()).text().set(s.c_str());
        auto position = actor.append_child(encodeName(kPosition).c_str());
        for (const auto& p : a.anchors) writeVector(position, encodeName(kAnchors).c_str(), p);
        auto workers = actor.append_child(encodeName(kTrabalhador).c_str());
        for (const auto& w : a.worker) {
            auto n = workers.append_child(encodeName(kWorkers).c_str());
            // worker() finds these by name, so their order fixes the look of the file and not how
            // it is read.
            n.append_child("tipo").text().set(w.tipo);
            n.append_child("count").text().set(w.count);
            writeOptional(n, "nome", w.nome);
            writeVector(n, "posicao", w.posicao);
            n.append_child("raioAtracao").text().set(XmlNumbers::floatText(w.raioAtracao).c_str());
            writeOptional(n, "animacao", w.animacao);
            writeVector(n, "delivery", w.delivery);
            n.append_child("freedom").text().set(XmlNumbers::floatText(w.freedom).c_str());
            writeOptional(n, "animacao2", w.animacao2);
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default | pugi::format_write_bom, pugi::encoding_utf8);
    return out.str();
}

}  // namespace crowd
