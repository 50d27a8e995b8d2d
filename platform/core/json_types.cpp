#include "platform/core/json_types.hpp"

#include <algorithm>

#include "platform/core/debug.hpp"
#include "platform/core/resources.hpp"

namespace platform {

namespace {

float number(const nlohmann::json& j) {
    if (!j.is_number()) throw nlohmann::json::type_error::create(302, "expected a number", &j);
    return j.get<float>();
}

}  // namespace

void to_json(nlohmann::json& j, const Vector3& v) { j = nlohmann::json::array({v.x, v.y, v.z}); }

void from_json(const nlohmann::json& j, Vector3& v) {
    if (j.is_array() && j.size() == 3) {
        v = {number(j[0]), number(j[1]), number(j[2])};
    } else if (j.is_object()) {
        v = {number(j.value("x", nlohmann::json(0))), number(j.value("y", nlohmann::json(0))),
             number(j.value("z", nlohmann::json(0)))};
    } else {
        throw nlohmann::json::type_error::create(302, "expected a vector [x, y, z]", &j);
    }
}

void to_json(nlohmann::json& j, const Vector2& v) { j = nlohmann::json::array({v.x, v.y}); }

void from_json(const nlohmann::json& j, Vector2& v) {
    if (j.is_array() && j.size() == 2) {
        v = {number(j[0]), number(j[1])};
    } else if (j.is_object()) {
        v = {number(j.value("x", nlohmann::json(0))), number(j.value("y", nlohmann::json(0)))};
    } else {
        throw nlohmann::json::type_error::create(302, "expected a vector [x, y]", &j);
    }
}

void to_json(nlohmann::json& j, const Quaternion& q) { to_json(j, q.eulerAngles()); }

void from_json(const nlohmann::json& j, Quaternion& q) {
    Vector3 euler;
    from_json(j, euler);
    q = Quaternion::euler(euler);
}

void to_json(nlohmann::json& j, const Color& c) { j = nlohmann::json::array({c.r, c.g, c.b, c.a}); }

void from_json(const nlohmann::json& j, Color& c) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        c = {number(j[0]), number(j[1]), number(j[2]), j.size() == 4 ? number(j[3]) : 1.0f};
    } else if (j.is_object()) {
        c = {number(j.value("r", nlohmann::json(1))), number(j.value("g", nlohmann::json(1))),
             number(j.value("b", nlohmann::json(1))), number(j.value("a", nlohmann::json(1)))};
    } else {
        throw nlohmann::json::type_error::create(302, "expected a colour [r, g, b, a]", &j);
    }
}

int lineOfOffset(const std::string& text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

std::optional<JsonAsset> loadJsonAsset(const std::string& path) {
    auto file = Resources::findFile(path, {".json"});
    if (file.empty()) return std::nullopt;
    auto text = Resources::readFile(file);
    if (!text) {
        Debug::logError(file.string() + ": cannot be read");
        return std::nullopt;
    }
    try {
        return JsonAsset{file.string(), nlohmann::json::parse(*text)};
    } catch (const nlohmann::json::parse_error& e) {
        Debug::logError(file.string() + ":" + std::to_string(lineOfOffset(*text, e.byte)) +
                        ": not valid JSON: " + e.what());
        return std::nullopt;
    }
}

}  // namespace platform
