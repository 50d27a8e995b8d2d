#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.hpp"

namespace platform {

// Text with markup, as labels show it: <b>, <i>, <size=N>, <color=#rrggbb>, <color=#rrggbbaa>
// or <color=name>, <material=N> with their closing tags, and <quad ...>. Colour and bold are
// kept with each run; the other tags are taken out. Anything else in angle brackets, and a
// closing tag that closes nothing, is text.
class RichText {
  public:
    struct Run {
        std::string text;
        Color color;
        bool bold = false;
        bool italic = false;

        bool operator==(const Run&) const = default;
    };
    using Line = std::vector<Run>;

    // The lines of a text (split at line breaks, tabs widened to tabSize spaces), in base
    // colour unless markup says otherwise. Without markup the tags are plain text.
    static std::vector<Line> parse(std::string_view text, const Color& base, bool markup = true,
                                   int tabSize = 4);
    // A line's letters without its markup.
    static std::string plain(const Line& line);
    // "#rrggbb", "#rrggbbaa" or a colour name ("red", "orange", ...); false when it is none.
    static bool parseColor(std::string_view value, Color& out);
};

}  // namespace platform
