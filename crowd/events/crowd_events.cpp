/*
 * Builds crowd events and hands them, synchronously and in order of subscription, to every
 * registered sink. citizen() and worker() fill in who, when and where and pass the result to
 * emit(); both return early when nobody listens, so the registry search is not paid for nothing. A
 * Subscription owns one entry through its id and takes it out when destroyed.
 */
#include "crowd/events/crowd_events.hpp"

#include <algorithm>
#include <utility>

#include "crowd/locomotion/gajo_worker.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/core/time.hpp"

namespace crowd {

namespace {

// Incremented before use, so the first id is 1 and 0 is free to mean a Subscription that holds
// nothing.
int nextId = 0;

CrowdEvent at(CrowdEvent::Kind kind, const platform::Component& where) {
    CrowdEvent e;
    e.kind = kind;
    e.gameTime = where.time().time;
    e.frame = where.time().frameCount;
    e.position = where.transform().position();
    return e;
}

// Matches by address, so the number is the worker's current position in the registry; a worker not
// listed there gives -1.
int workerNumber(const GajoWorker& who) {
    const auto& registry = CitizenFactory::listaProdutores;
    for (std::size_t k = 0; k < registry.size(); ++k)
        if (registry[k].get() == &who) return static_cast<int>(k);
    return -1;
}

}  // namespace

std::string_view eventKindName(CrowdEvent::Kind kind) {
    using K = CrowdEvent::Kind;
    switch (kind) {
        case K::Created: return "created";
        case K::BecameZombie: return "became_zombie";
        case K::Reborn: return "reborn";
        case K::LinkStarted: return "link_started";
        case K::LinkEnded: return "link_ended";
        case K::Trade: return "trade";
        case K::Courtship: return "courtship";
        case K::Mating: return "mating";
        case K::Attack: return "attack";
        case K::Eating: return "eating";
        case K::Production: return "production";
        case K::Delivery: return "delivery";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "unknown";
}

std::vector<CrowdEvents::Entry>& CrowdEvents::sinks() {
    // A function-local static is built on first call, so subscribing during another file's static
    // initialisation works too.
    static std::vector<Entry> entries;
    return entries;
}

int CrowdEvents::subscribe(Sink sink) {
    const int id = ++nextId;
    sinks().push_back({id, std::move(sink)});
    return id;
}

void CrowdEvents::unsubscribe(int id) {
    auto& entries = sinks();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [id](const Entry& e) { return e.id == id; }),
                  entries.end());
}

void CrowdEvents::emit(const CrowdEvent& event) {
    for (const Entry& e : sinks()) e.sink(event);
}

void CrowdEvents::citizen(CrowdEvent::Kind kind, const GajoCitizen& who, const GajoCitizen* other,
                          std::string_view detail, double amount) {
    if (!listened()) return;
    CrowdEvent e = at(kind, who);
    e.citizen = who.id;
    e.other = other ? other->id : -1;
    e.detail = detail;
    e.amount = amount;
    emit(e);
}

void CrowdEvents::worker(CrowdEvent::Kind kind, const GajoWorker& who, const GajoCitizen* client,
                         double amount) {
    if (!listened()) return;
    CrowdEvent e = at(kind, who);
    e.worker = workerNumber(who);
    e.citizen = client ? client->id : -1;
    e.amount = amount;
    emit(e);
}

// nextId is left alone: a Subscription that outlives the reset then holds an id that matches no
// newer entry, and its destructor removes nothing.
void CrowdEvents::resetClassWide() { sinks().clear(); }

CrowdEvents::Subscription::Subscription(Sink sink) : id_(subscribe(std::move(sink))) {}

// The source is left with id 0, so its destructor does not unsubscribe the entry that has just
// moved here.
CrowdEvents::Subscription::Subscription(Subscription&& other) noexcept
    : id_(std::exchange(other.id_, 0)) {}

CrowdEvents::Subscription& CrowdEvents::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // The entry held so far goes first; once id_ is overwritten nothing could remove it.
        if (id_) unsubscribe(id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

CrowdEvents::Subscription::~Subscription() {
    if (id_) unsubscribe(id_);
}

}  // namespace crowd
