/*
 * Builds the JSON record of the settings and population values a run used, and writes it to a
 * file. It reads through pointers it does not own, so what they point to must still exist when
 * toJson or write is called.
 */
#include "apps/folkvale/run_params.hpp"

#include "apps/folkvale/text_file.hpp"
#include "platform/core/json_types.hpp"

namespace folkvale {

namespace {

// An absent text becomes null, which keeps it distinct from an empty string.
nlohmann::json text(const std::optional<std::string>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json entryJson(const crowd::ActorData& entry) {
    nlohmann::json workers = nlohmann::json::array();
    for (const auto& w : entry.worker)
        workers.push_back({{"type", w.tipo},
                           {"count", w.count},
                           {"template", text(w.nome)},
                           {"position", w.posicao},
                           {"radius_attraction", w.raioAtracao},
                           {"animation", text(w.animacao)},
                           {"delivery", w.delivery},
                           {"freedom", w.freedom},
                           {"animation_transaction", text(w.animacao2)}});
    return {{"quantity", entry.quantidade},
            {"adult_templates", entry.adults},
            {"child_templates", entry.children},
            {"anchors", entry.anchors},
            {"anchor_radius", entry.anchorRadius},
            {"anchor_height", entry.anchorHeight},
            {"workers", workers}};
}

}  // namespace

nlohmann::json RunParams::toJson() const {
    nlohmann::json changed = nlohmann::json::object(), given = nlohmann::json::object();
    if (settings)
        for (const auto& s : settings->list()) {
            // Each override is listed as given, but only a differing one also counts as changed: 5
            // over a file value of 5 appears in "given" alone, while 6 over 5 appears in both.
            given[s.path()] = s.value;
            if (s.value != s.fileValue)
                changed[s.path()] = {{"value", s.value}, {"in_files", s.fileValue}};
        }
    nlohmann::json entries = nlohmann::json::array();
    // Without a population the entries stay an empty array and the file name becomes null.
    if (population)
        for (const auto& entry : population->list) entries.push_back(entryJson(entry));
    return {{"settings", changed},
            {"given", given},
            {"population",
             {{"file", population ? nlohmann::json(populationFile) : nlohmann::json(nullptr)},
              {"entries", entries}}}};
}

bool RunParams::write(const std::filesystem::path& file, std::string& error) const {
    // With the replace handler, bytes that are not valid UTF-8 become replacement characters; the
    // default handler would throw.
    return TextFile::write(file, toJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", error);
}

}  // namespace folkvale
