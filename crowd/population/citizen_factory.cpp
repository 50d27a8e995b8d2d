#include "crowd/population/citizen_factory.hpp"

#include "crowd/behaviour/markov_template.hpp"
#include "crowd/population/gajo_citizen.hpp"

namespace crowd {

void CitizenFactory::start() {
    MarkovTemplate markovTemplate;
    markovTemplate.init();
}

int CitizenFactory::getIndexGajo(const GajoCitizen& g1) const { return getIndexGajo(g1.getId()); }

int CitizenFactory::getIndexGajo(int index) {
    for (std::size_t k = 0; k < listaGajos.size(); ++k)
        if (const GajoCitizen* g = listaGajos[k].get(); g && g->getId() == index) return static_cast<int>(k);
    return -1;
}

void CitizenFactory::resetClassWide() {
    Singleton<CitizenFactory>::resetClassWide();
    listaGajos.clear();
    listaProdutores.clear();
    qtGajosSinceBeginning = 0;
    qtGajosBeginingPopulation = 0;
    quantity_Production = 0;
    anchorRadius_Production = 0.0f;
    anchorHeight_Production = 0.0f;
    anchors_Production.clear();
    keys_Production.clear();
    listaTemplates_Adults_Production.clear();
    listaTemplates_Children_Production.clear();
    listaDefinicaoWorkers.clear();
    i = 0;
}

}  // namespace crowd
