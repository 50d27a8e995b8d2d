#include "crowd/population/citizen_factory.hpp"

#include "crowd/population/gajo_citizen.hpp"

namespace crowd {

void CitizenFactory::resetClassWide() {
    listaGajos.clear();
    anchors_Production.clear();
}

}  // namespace crowd
