/*
 * Turns marked-up text into lines of runs, each run having one style. parse() goes through the
 * text character by character and hands what stands between '<' and '>' to a Markup object. That
 * object either accepts it as a tag and updates its state, or refuses it, and then the '<' is kept
 * as an ordinary letter. Letters join the last run of the line while colour, bold and italic stay
 * the same.
 */
#include "platform/ui/rich_text.hpp"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace platform {
namespace {

struct NamedColor {
    std::string_view name;
    unsigned rgb;
};

// Values are 0xrrggbb. The array size must equal the number of entries: a larger one would leave
// entries with an empty name, which an empty colour value would match.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"aqua", 0x00ffff},   {"black", 0x000000},     {"blue", 0x0000ff},    {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},   {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},   {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},    {"magenta", 0xff00ff},
    {"maroon", 0x800000}, {"navy", 0x000080},      {"olive", 0x808000},   {"orange", 0xffa500},
    {"purple", 0x800080}, {"red", 0xff0000},       {"silver", 0xc0c0c0},  {"teal", 0x008080},
    {"white", 0xffffff},  {"yellow", 0xffff00},
}};

// Each byte is scaled to 0 to 1: 0xffa500 gives red 1, green 165/255 (about 0.65) and blue 0.
Color fromBytes(unsigned rgb, unsigned alpha) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            static_cast<float>(alpha) / 255.0f};
}

// Takes off one pair of matching quotes. The size check keeps a lone quote from counting as both
// ends.
std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The whole value must be a number, so "12px" and an empty value are refused.
bool isNumber(std::string_view value) {
    float number = 0.0f;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    return error == std::errc{} && end == value.data() + value.size();
}

// The state markup changes, with what each open tag put aside.
class Markup {
  public:
    // The base colour lies at the bottom of the stack and close() never pops it, so color() always
    // has an element to return.
    explicit Markup(const Color& base) : base_(base) { colors_.push_back(base); }

    const Color& color() const { return colors_.back(); }
    bool bold() const { return bold_ > 0; }
    bool italic() const { return italic_ > 0; }

    // Applies a tag (the text between the brackets); false when it is no tag of ours.
    bool apply(std::string_view tag) {
        if (tag.empty()) return false;
        if (tag.front() == '/') return close(tag.substr(1));
        if (tag == "quad" || tag.starts_with("quad ")) return true;  // a picture: left out
        const auto equals = tag.find('=');
        const std::string_view name = tag.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos
                                           ? std::string_view{}
                                           : unquoted(tag.substr(equals + 1));
        if (equals == std::string_view::npos) {
            if (tag == "b") {
                ++bold_;
                return true;
            }
            if (tag == "i") {
                ++italic_;
                return true;
            }
            return false;
        }
        if (name == "color") {
            Color c;
            if (!RichText::parseColor(value, c)) return false;
            // The base alpha scales the tag's own, so coloured words fade along with the rest:
            // #ff000080 on a base alpha of 0.5 gives about 0.25.
            c.a *= base_.a;
            colors_.push_back(c);
            return true;
        }
        if (name == "size" || name == "material") {
            if (!isNumber(value)) return false;
            // The number itself is dropped; the count only lets a later closing tag be recognised.
            ++(name == "size" ? sizes_ : materials_);
            return true;
        }
        return false;
    }

  private:
    // Each kind of tag is counted on its own, so closing tags need not mirror the opening order:
    // in <b><i></b></i> both are accepted. One without an open partner is refused and stays text.
    bool close(std::string_view name) {
        auto pop = [](int& count) {
            if (count <= 0) return false;
            --count;
            return true;
        };
        if (name == "b") return pop(bold_);
        if (name == "i") return pop(italic_);
        if (name == "size") return pop(sizes_);
        if (name == "material") return pop(materials_);
        if (name == "color" && colors_.size() > 1) {
            colors_.pop_back();
            return true;
        }
        return false;
    }

    Color base_;
    std::vector<Color> colors_;
    int bold_ = 0;
    int italic_ = 0;
    int sizes_ = 0;
    int materials_ = 0;
};

}  // namespace

bool RichText::parseColor(std::string_view value, Color& out) {
    if (value.starts_with('#')) {
        const std::string_view hex = value.substr(1);
        // Eight hex digits just fill a 32-bit unsigned. On failure, out is left untouched.
        if (hex.size() != 6 && hex.size() != 8) return false;
        unsigned number = 0;
        const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), number, 16);
        if (error != std::errc{} || end != hex.data() + hex.size()) return false;
        // With eight digits the alpha is the lowest byte: ff000080 splits into ff0000 and 80.
        out = hex.size() == 6 ? fromBytes(number, 0xff) : fromBytes(number >> 8, number & 0xff);
        return true;
    }
    for (const NamedColor& named : kNamedColors)
        if (named.name == value) {
            out = fromBytes(named.rgb, 0xff);
            return true;
        }
    return false;
}

std::vector<RichText::Line> RichText::parse(std::string_view text, const Color& base, bool markup,
                                            int tabSize) {
    // There is always at least one line, so add() can use back(); an empty text gives one empty
    // line.
    std::vector<Line> lines(1);
    Markup state(base);
    // Style is compared, not tags: "a<size=20>b" stays a single run "ab".
    auto add = [&](std::string_view letters) {
        Line& line = lines.back();
        const bool sameStyle = !line.empty() && line.back().color == state.color() &&
                               line.back().bold == state.bold() &&
                               line.back().italic == state.italic();
        if (!sameStyle) line.push_back({"", state.color(), state.bold(), state.italic()});
        line.back().text += letters;
    };
    // Every tab becomes the same number of spaces, whatever its column; a tabSize of zero or less
    // removes tabs.
    const std::string tab(static_cast<std::size_t>(tabSize > 0 ? tabSize : 0), ' ');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            // The markup state is kept, so an open <b> carries on into the next line.
            lines.emplace_back();
            continue;
        }
        if (c == '\r') continue;
        if (c == '\t') {
            if (!tab.empty()) add(tab);
            continue;
        }
        if (markup && c == '<') {
            // Stopping at another '<' or a line break keeps a stray '<' from swallowing a later
            // tag: in "1 < 2 <b>x" the first is text and the second opens bold.
            const std::size_t close = text.find_first_of("<>\n", i + 1);
            if (close != std::string_view::npos && text[close] == '>' &&
                state.apply(text.substr(i + 1, close - i - 1))) {
                // The loop's own increment then steps past the '>'.
                i = close;
                continue;
            }
        }
        add(text.substr(i, 1));
    }
    return lines;
}

std::string RichText::plain(const Line& line) {
    std::string out;
    for (const Run& run : line) out += run.text;
    return out;
}

}  // namespace platform
