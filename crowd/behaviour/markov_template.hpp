#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace crowd {

class Estado;

// The behaviour table every citizen copies into its own chain: thirteen states and the
// transitions between them, each guarded by a list of sensors that must all hold.
class MarkovTemplate {
public:
    enum class Tipo : std::int32_t { performativo = 0, procedural = 1 };

    // Any int32 may be stored in a condition; values outside the named ones are ignored
    // when the condition is tested.
    enum class Sensor : std::int32_t {
        ht = 0,
        hu = 1,
        longe = 2,
        perto = 3,
        conhecido = 4,
        desconhecido = 5,
        interact = 6,
        n_interact = 7,
        emergency = 8,
    };

    // A condition list. The template owns it; every citizen's copy of a transition shares
    // the same object and never changes it.
    using Condicao = std::vector<Sensor>;
    using StateList = std::vector<std::unique_ptr<Estado>>;

    // The shared table, created empty on first use and kept between scenes.
    static StateList stateList;

    MarkovTemplate() = default;

    void init();
    static void newState(const std::string& tit);
    void addTransition(std::int32_t origin, std::int32_t destiny,
                       std::shared_ptr<Condicao> condicao, float prob);
    void distribuiProbabilidades();
    static Estado* getState(std::int32_t id);
    void addState(std::unique_ptr<Estado> s);
    static void deleteState(std::int32_t id);
    static void showInternalMarkov();

    static void resetClassWide();
};

// The member's name, or its number for a value outside the enumeration.
std::string sensorName(MarkovTemplate::Sensor sensor);

}  // namespace crowd
