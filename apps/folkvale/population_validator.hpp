#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/vector3.hpp"

namespace folkvale {

class AnchorCheck;

// `folkvale validate`: finds, with line numbers, everything in a population file that the
// population loader would reject (the whole file: a document that does not parse, a bad
// number) or skip (template names that are no object template, clip names no animation
// has, elements it does not read), and what leaves the population unable to start (no
// entry, no anchors, no adult templates, a worker without a template).
class PopulationValidator {
  public:
    struct Issue {
        int line = 0;  // 0: the file as a whole
        std::string what;
        // The loader rejects the file, or the population it describes cannot start: a run
        // refuses such a file before it starts.
        bool fatal = false;
    };

    // False (and why in error) when the file cannot be read at all.
    bool checkFile(const std::filesystem::path& file, std::string& error);
    void checkText(const std::string& text);
    // After checkText: every anchor of the file off the scene's walkable mesh is fatal.
    void checkAnchorsOn(const AnchorCheck& scene);

    bool clean() const { return issues_.empty(); }
    bool fatal() const {
        for (const auto& i : issues_)
            if (i.fatal) return true;
        return false;
    }
    // The first fatal finding as "FILE:LINE: what", for a run that refuses the file.
    std::string firstFatal(const std::string& file) const;
    const std::vector<Issue>& issues() const { return issues_; }
    // "FILE:LINE: what" per issue, then one closing line.
    std::vector<std::string> report(const std::string& file) const;

  private:
    struct AnchorSeen {
        int line = 0;
        int number = 0;  // within its entry, from 1
        platform::Vector3 position;
    };

    std::vector<Issue> issues_;
    std::vector<AnchorSeen> anchorsSeen_;
    // What a clean file describes, for the closing line.
    int entries_ = 0, citizens_ = 0, anchors_ = 0, adults_ = 0, children_ = 0, workers_ = 0;
};

}  // namespace folkvale
