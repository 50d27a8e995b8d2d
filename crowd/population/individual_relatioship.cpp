/*
 * Starts a remembered partner with the empty genome, not a null one.
 */
#include "crowd/population/individual_relatioship.hpp"

namespace crowd {

IndividualRelatioship::IndividualRelatioship() : dna(DNA::emptyGenome()) {}

}  // namespace crowd
