/*
 * Writes each crowd event as a CSV row for as long as the subscription is held.
 */
#include "apps/folkvale/events_csv.hpp"

#include "apps/folkvale/csv_text.hpp"

namespace folkvale {

std::vector<std::string> EventsCsv::columns() {
    return {"game_time_s", "frame", "kind", "citizen", "other", "worker",
            "x",           "y",     "z",    "amount",  "detail"};
}

std::vector<std::string> EventsCsv::cells(const crowd::CrowdEvent& e) {
    using C = CsvText;
    // The cells go by position, so their order has to match columns.
    return {C::fixed(e.gameTime, 3),          std::to_string(e.frame),
            std::string(crowd::eventKindName(e.kind)),
            C::number(e.citizen),             C::number(e.other),
            C::number(e.worker),              C::fixed(e.position.x, 3),
            C::fixed(e.position.y, 3),        C::fixed(e.position.z, 3),
            C::fixed(e.amount, 3),            std::string(e.detail)};
}

bool EventsCsv::open(const std::filesystem::path& file, std::string& error) {
    // Listening starts only once the header is written; after a failed open no event is taken.
    if (!file_.open(file, columns(), error)) return false;
    events_ = crowd::CrowdEvents::Subscription(
        [this](const crowd::CrowdEvent& e) { file_.add(cells(e)); });
    return true;
}

bool EventsCsv::close(std::string& error) {
    // The subscription is dropped first, so no event arrives while the file is closing.
    events_ = {};
    return file_.close(error);
}

}  // namespace folkvale
