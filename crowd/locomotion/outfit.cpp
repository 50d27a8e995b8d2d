/*
 * Chooses the three colours a person is drawn in. A citizen's come from small fixed tables,
 * indexed by numbers read out of its genome, so equal genomes give equal outfits. A worker's are
 * constants chosen by kind, and a zombie's are computed from an outfit that already exists. The
 * text names of the kinds live in one switch, which the parser searches as well.
 */
#include "crowd/locomotion/outfit.hpp"

#include <array>

namespace crowd {

using platform::Color;

namespace {

constexpr std::array<Color, 8> kShirts{{
    {0.86f, 0.33f, 0.2f, 1},   // brick
    {0.2f, 0.45f, 0.75f, 1},   // blue
    {0.95f, 0.78f, 0.25f, 1},  // mustard
    {0.3f, 0.62f, 0.35f, 1},   // green
    {0.62f, 0.3f, 0.62f, 1},   // plum
    {0.92f, 0.92f, 0.88f, 1},  // white
    {0.85f, 0.45f, 0.6f, 1},   // rose
    {0.22f, 0.62f, 0.66f, 1},  // teal
}};
constexpr std::array<Color, 5> kTrousers{{
    {0.15f, 0.22f, 0.45f, 1},  // jeans
    {0.2f, 0.2f, 0.22f, 1},    // charcoal
    {0.55f, 0.45f, 0.3f, 1},   // khaki
    {0.35f, 0.22f, 0.15f, 1},  // brown
    {0.45f, 0.12f, 0.2f, 1},   // wine
}};
// The two bits read in ofGenome index this table without a modulo, so it needs at least four
// entries.
constexpr std::array<Color, 4> kSkins{{
    {0.95f, 0.78f, 0.65f, 1},
    {0.84f, 0.63f, 0.47f, 1},
    {0.6f, 0.42f, 0.28f, 1},
    {0.4f, 0.27f, 0.18f, 1},
}};

// The number the bits of genes [first, first + width) spell, wrapping round the genome.
std::size_t bits(const std::vector<int>& genes, std::size_t first, std::size_t width) {
    // The first gene is the highest bit: genes 1, 0, 1 give 5. An empty genome gives 0, and
    // testing for it also keeps the modulo from dividing by zero.
    std::size_t value = 0;
    for (std::size_t i = 0; i < width && !genes.empty(); ++i)
        value = value * 2 + (genes[(first + i) % genes.size()] != 0 ? 1 : 0);
    return value;
}

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

}  // namespace

// Shirt and trousers each add two separate stretches of genes: shirt bits worth 6 and 5 give 11,
// and 11 % 8 picks entry 3, green.
Outfit Outfit::ofGenome(const std::vector<int>& genes) {
    // Genes far apart, so that relatives with a part of their genome in common still differ.
    return {kShirts[(bits(genes, 0, 3) + bits(genes, 21, 3)) % kShirts.size()],
            kTrousers[(bits(genes, 6, 3) + bits(genes, 30, 2)) % kTrousers.size()],
            kSkins[bits(genes, 13, 2)]};
}

Outfit Outfit::ofKind(Kind kind) {
    switch (kind) {
        case Kind::Baker: return {{0.96f, 0.95f, 0.9f, 1}, {0.6f, 0.6f, 0.62f, 1}, kSkins[0]};
        case Kind::Farmer: return {{0.72f, 0.2f, 0.15f, 1}, {0.3f, 0.38f, 0.2f, 1}, kSkins[1]};
        case Kind::Miller: return {{0.88f, 0.82f, 0.66f, 1}, {0.45f, 0.34f, 0.2f, 1}, kSkins[0]};
        case Kind::Genome: break;
    }
    // Kind::Genome carries no genes here, so it gets the same outfit as an empty genome.
    return {kShirts[0], kTrousers[0], kSkins[0]};
}

// parseKind tries just the kinds listed here; a new kind needs an entry as well as a name.
constexpr std::array<Outfit::Kind, 4> kKinds{Outfit::Kind::Genome, Outfit::Kind::Baker,
                                            Outfit::Kind::Farmer, Outfit::Kind::Miller};

std::string_view Outfit::kindName(Kind kind) {
    switch (kind) {
        case Kind::Genome: return "genome";
        case Kind::Baker: return "baker";
        case Kind::Farmer: return "farmer";
        case Kind::Miller: return "miller";
    }
    return "";
}

std::optional<Outfit::Kind> Outfit::parseKind(std::string_view name) {
    for (Kind kind : kKinds)
        if (kindName(kind) == name) return kind;
    return std::nullopt;
}

Outfit Outfit::zombie() const {
    const Color rot{0.42f, 0.46f, 0.3f, 1};
    // The skin is replaced, not mixed, so zombies share one skin colour. A shirt red of 0.86
    // becomes 0.86 - 0.44 * 0.55 = 0.618.
    return {mix(shirt, rot, 0.55f), mix(trousers, rot, 0.5f), {0.55f, 0.7f, 0.45f, 1}};
}

}  // namespace crowd
