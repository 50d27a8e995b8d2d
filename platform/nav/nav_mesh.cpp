/*
 * Builds a navigation mesh from the world's enabled box sources, answers position, edge and
 * triangle questions about it, and walks agents over it. A rebuild replaces mesh, query and crowd
 * together, and afterwards either all three are set or none is, so a null test on one stands for
 * the others. Agents are listed in agents_ from registration on, and one is on the crowd while its
 * crowdIndex_ is 0 or more. The step takes in outside moves of bodies, then sets speed limits,
 * then runs the crowd, then writes positions and turns back to the bodies.
 */
#include "platform/nav/nav_mesh.hpp"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/agent_crowd.hpp"
#include "platform/nav/detour_agent_values.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/nav/nav_mesh_source.hpp"
#include "platform/threads/threads.hpp"

namespace platform {

namespace {

// Size of the query's node pool. A search that spreads over more nodes than this ends with what it
// has reached by then.
constexpr int QueryNodes = 2048;
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Lends a Vector3 to Detour calls that take a float pointer. Used as a temporary, its array lives
// until the end of the full expression, long enough for a call but not for a stored pointer.
struct Float3 {
    explicit Float3(const Vector3& v) : xyz{v.x, v.y, v.z} {}
    float xyz[3];
};

// Detour lets a polygon through when its flags share a bit with the include flags, so the mesh's
// polygon flags have to use the same bits as the area mask. Flags are 16 bits wide, so higher mask
// bits are dropped, and a mask of 0 matches no polygon.
dtQueryFilter filterFor(int areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    return filter;
}

// The mask has the single bit of the polygon's area, so area 3 gives 8. A reference the mesh can't
// resolve gives 0.
int areaMaskOf(const dtNavMesh& mesh, dtPolyRef ref) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) return 0;
    return 1 << poly->getArea();
}

// Nearest point over every polygon touched by the search box, by true distance.
class ClosestPolygon : public dtPolyQuery {
  public:
    // Keeps the reference and the pointer as they are, so the query and the point must outlive
    // this object.
    ClosestPolygon(const dtNavMeshQuery& query, const float* point)
        : query_(query), point_(point) {}

    // Detour may hand over the polygons in several batches, so the best result lives in the
    // members and carries from one call to the next.
    void process(const dtMeshTile* /*tile*/, dtPoly** /*polys*/, dtPolyRef* refs,
                 int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], point_, closest, nullptr)))
                continue;
            // The distance counts height as well. Detour's own nearest-polygon search instead
            // favours a polygon straight above or below the point within climbing height, which
            // need not be the closest.
            const float d = dtVdistSqr(closest, point_);
            // The first candidate beats the infinite start value; on a tie the earlier polygon
            // stays.
            if (d < bestSquared) {
                bestSquared = d;
                best = refs[i];
                dtVcopy(bestPoint, closest);
            }
        }
    }

    float bestSquared = Infinity;
    // Stays 0, Detour's null reference, when no polygon was found.
    dtPolyRef best = 0;
    float bestPoint[3] = {Infinity, Infinity, Infinity};

  private:
    const dtNavMeshQuery& query_;
    const float* point_;
};

// Half sizes of the search box for putting an agent on the mesh. Radius 0.5 and height 2 give {1,
// 2, 1}; the minimums keep the box usable for very small agents.
Vector3 placementExtents(const NavMeshAgent& agent) {
    const float across = std::max(agent.radius() * 2.0f, 0.5f);
    return {across, std::max(agent.height(), 1.0f), across};
}

// A destination may lie farther off the mesh than the agent itself: height 2 searches 4 units each
// way on every axis.
Vector3 destinationExtents(const NavMeshAgent& agent) {
    const float e = std::max(agent.height(), 1.0f) * 2.0f;
    return {e, e, e};
}

// Used both when an agent is added and when its settings change, so the two can't drift apart.
dtCrowdAgentParams crowdParams(const NavMeshAgent& agent, AgentCrowd& crowd) {
    dtCrowdAgentParams p{};
    p.radius = agent.radius();
    p.height = agent.height();
    p.maxAcceleration = agent.acceleration();
    // The full speed is just a starting value: limitSpeeds overwrites it before the crowd moves.
    p.maxSpeed = agent.speed();
    p.pathOptimizationRange = std::max(agent.radius() * 30.0f, 1.0f);
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    const int quality = static_cast<int>(agent.obstacleAvoidanceType());
    if (quality > 0) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // Quality 0 means no avoidance, so levels count from 1 while the crowd's types count from
        // 0: quality 1 becomes type 0, and values past the last level share the last type.
        p.obstacleAvoidanceType =
            static_cast<unsigned char>(std::min(quality, AgentCrowd::QualityLevels) - 1);
        p.collisionQueryRange = std::max(agent.radius() * 12.0f, 1.0f);
    } else {
        // Without avoidance the agent sees no neighbours, so it neither steers round nor
        // pushes against the others.
        p.collisionQueryRange = 0.001f;
    }
    p.separationWeight = 0.0f;
    // The crowd knows filters by index, not by mask. Later searches for this agent read the filter
    // back through queryFilterType, so they accept the same areas as its paths.
    p.queryFilterType = crowd.filterFor(agent.areaMask());
    p.userData = nullptr;
    return p;
}

}  // namespace

// Detour allocates the query with its own allocator, so it has to be released by the matching call
// and not by delete.
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

NavMesh::NavMesh(World& world) : WorldService(world) {}

// Agents are not owned and may outlive the mesh, so their links to it are cut here. Taking them
// off the crowd one by one is needless, as the crowd goes too.
NavMesh::~NavMesh() {
    for (NavMeshAgent* agent : agents_) {
        agent->crowdIndex_ = -1;
        agent->navMesh_ = nullptr;
    }
}

NavMesh& NavMesh::build(World& world) {
    NavMesh& mesh = world.service<NavMesh>();
    mesh.rebuild();
    return mesh;
}

// Agents stay registered throughout. Their positions and wishes are noted, the old mesh is
// dropped, and they are placed again if a new one comes out. With no walkable source or a failed
// build there is no mesh and they stay unplaced.
void NavMesh::rebuild() {
    ++generation_;
    struct Carried {
        NavMeshAgent* agent;
        Vector3 position;
        bool sendOn;
    };
    std::vector<Carried> carried;
    for (NavMeshAgent* agent : agents_) {
        if (!agent->placed()) continue;
        const dtCrowdAgent& a = crowd_->agent(agent->crowdIndex_);
        // Position and path state must be read before unplace, which takes the agent off the crowd
        // and clears its index.
        carried.push_back({agent, toVector(a.npos),
                           agent->autoRepath() && (agent->hasPath() || agent->pathPending())});
        unplace(*agent);
    }
    // The crowd and the query work on the mesh, so they go before it.
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    obstacles_.clear();

    NavMeshBuilder builder(settings_);
    std::vector<NavMeshBox> obstacles;
    for (NavMeshSource* source : world().findObjectsOfType<NavMeshSource>()) {
        if (!source->enabled()) continue;
        if (source->kind() == NavMeshSource::Kind::Walkable) {
            builder.addWalkable(source->box());
        } else {
            builder.addObstacle(source->box());
            // Collected in a local list and handed to obstacles_ at the very end, so a build that
            // fails leaves obstacles_ empty.
            obstacles.push_back(source->box());
        }
    }
    if (!builder.hasWalkableGeometry()) return;
    mesh_ = builder.build();
    if (!mesh_) return;
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), QueryNodes))) {
        Debug::logError("Navigation mesh: no memory for mesh queries");
        // Dropping the mesh along with the query keeps the rule that they exist together.
        query_.reset();
        mesh_.reset();
        return;
    }
    // The crowd's neighbour grid has cells of three of these radii: a metre at least keeps
    // the cells per neighbour search few.
    crowd_ = std::make_unique<AgentCrowd>(*mesh_, std::max(settings_.agentRadius, 1.0f));
    obstacles_ = std::move(obstacles);

    for (NavMeshAgent* agent : agents_) {
        if (!agent->isActiveAndEnabled()) continue;
        auto it = std::find_if(carried.begin(), carried.end(),
                               [agent](const Carried& c) { return c.agent == agent; });
        if (it == carried.end()) {
            // An agent that was not on the old crowd starts from where its body stands.
            place(*agent, agent->agentPoint(agent->transform().position()));
            continue;
        }
        // A carried agent resumes from its simulated position, which can differ from the body's
        // when updatePosition_ is off.
        place(*agent, it->position);
        // Polygon references of the old mesh mean nothing in the new one, so the kept destination
        // point is looked up and searched for again. This works because unplace and place leave
        // destination_ alone.
        if (it->sendOn) requestDestination(*agent, agent->destination_);
    }
}

// --- queries ---------------------------------------------------------------------------

NavMesh::Nearest NavMesh::nearest(const Vector3& point, const Vector3& halfExtents,
                                  const dtQueryFilter& filter) const {
    Nearest out;
    if (!query_ || !point.isFinite()) return out;
    const float p[3] = {point.x, point.y, point.z};
    const float e[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float found[3];
    dtPolyRef ref = 0;
    // Detour reports success with a reference of 0 when the box holds no matching polygon, so both
    // have to be checked.
    if (dtStatusFailed(query_->findNearestPoly(p, e, &filter, &ref, found)) || !ref) return out;
    out.polygon = ref;
    out.point = toVector(found);
    return out;
}

bool NavMesh::samplePosition(const Vector3& point, float maxDistance, int areaMask,
                             NavMeshHit& hit) const {
    hit = NavMeshHit{};
    // Written as a negated comparison so that NaN is refused along with negative distances.
    if (!query_ || !point.isFinite() || !(maxDistance >= 0.0f)) return false;
    const dtQueryFilter filter = filterFor(areaMask);
    const float p[3] = {point.x, point.y, point.z};
    // A search box no larger than the mesh keeps the polygon walk bounded.
    const float reach = std::min(maxDistance, boundaryRadius());
    const float e[3] = {reach, reach, reach};
    ClosestPolygon closest(*query_, p);
    query_->queryPolygons(p, e, &filter, &closest);
    // The box reaches farther at its corners than the sphere asked for. With maxDistance 2, a
    // point 1.9 away on both x and z has a squared distance of 7.22, above 4, and is refused.
    if (!closest.best || closest.bestSquared > maxDistance * maxDistance) return false;
    hit.position = toVector(closest.bestPoint);
    hit.normal = Vector3::up();
    hit.distance = std::sqrt(closest.bestSquared);
    hit.mask = areaMaskOf(*mesh_, closest.best);
    hit.hit = true;
    return true;
}

// The diagonal of the tile's bounds plus a margin of 1, so it exceeds the distance between any two
// points inside them: a tile of 3 by 4 by 12 gives 13 + 1 = 14. Without a mesh it is 0.
float NavMesh::boundaryRadius() const {
    const dtNavMesh* mesh = mesh_.get();
    const dtMeshTile* tile = mesh ? mesh->getTile(0) : nullptr;
    if (!tile || !tile->header) return 0.0f;
    return dtVdist(tile->header->bmin, tile->header->bmax) + 1.0f;
}

// The point should lie on the given polygon, as the wall search spreads outward from there.
// hit.hit stays unset even on success; the caller decides that.
bool NavMesh::closestEdgeFrom(unsigned int polygon, const Vector3& point,
                              const dtQueryFilter& filter, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    if (!query_ || !polygon) return false;
    const float p[3] = {point.x, point.y, point.z};
    const float radius = boundaryRadius();
    float distance = radius;
    float position[3] = {Infinity, Infinity, Infinity};
    float normal[3] = {0.0f, 0.0f, 0.0f};
    const dtStatus status =
        query_->findDistanceToWall(polygon, p, radius, &filter, &distance, position, normal);
    // Without a wall inside the radius Detour leaves the point untouched.
    if (dtStatusFailed(status) || !(distance < radius)) return false;
    hit.position = toVector(position);
    hit.normal = toVector(normal);
    hit.distance = distance;
    hit.mask = areaMaskOf(*mesh_, polygon);
    // Detour gets the normal by normalising the offset from wall to point, which has no direction
    // when the two coincide. Zero marks that case for findClosestEdge to fill in.
    if (!hit.normal.isFinite()) hit.normal = Vector3::zero();  // the point lies on the edge
    return true;
}

bool NavMesh::findClosestEdge(const Vector3& point, NavMeshHit& hit, int areaMask) const {
    // Cleared here too, because a miss in nearest returns before closestEdgeFrom gets to clear it.
    hit = NavMeshHit{};
    const dtQueryFilter filter = filterFor(areaMask);
    const float e = settings_.agentHeight;
    const Nearest onMesh = nearest(point, {e, e, e}, filter);
    if (!onMesh.polygon || !closestEdgeFrom(onMesh.polygon, onMesh.point, filter, hit))
        return false;
    // Measured from the point asked about, which may lie off the mesh.
    const Vector3 away{point.x - hit.position.x, 0.0f, point.z - hit.position.z};
    // Replaces the distance from the snapped point with a flat one that ignores height: 3 away on
    // x and 4 on z gives 5.
    hit.distance = away.magnitude();
    if (hit.normal == Vector3::zero()) hit.normal = away.normalized();
    hit.hit = true;
    return true;
}

NavMeshTriangulation NavMesh::calculateTriangulation() const {
    NavMeshTriangulation out;
    const dtNavMesh* mesh = mesh_.get();
    const dtMeshTile* tile = mesh ? mesh->getTile(0) : nullptr;
    if (!tile || !tile->header) return out;
    const dtMeshHeader& header = *tile->header;
    // The tile's own vertices go in first, so a polygon's vertex numbers serve as output indices
    // unchanged.
    for (int i = 0; i < header.vertCount; ++i)
        out.vertices.push_back(toVector(&tile->verts[i * 3]));
    for (int i = 0; i < header.polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        // Off-mesh connections are links without a surface and have no detail mesh to read.
        if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
        const dtPolyDetail& detail = tile->detailMeshes[i];
        // Marks where this polygon's extra height vertices begin in the output, so it must be
        // taken before they are appended.
        const int detailBase = static_cast<int>(out.vertices.size());
        for (int j = 0; j < detail.vertCount; ++j)
            out.vertices.push_back(
                toVector(&tile->detailVerts[(detail.vertBase + static_cast<unsigned>(j)) * 3]));
        for (int j = 0; j < detail.triCount; ++j) {
            // Detail triangles take four bytes, three corner numbers and a flag byte, hence the
            // stride of 4.
            const unsigned char* t =
                &tile->detailTris[(detail.triBase + static_cast<unsigned>(j)) * 4];
            for (int k = 0; k < 3; ++k) {
                const int v = t[k];
                // Corner numbers below vertCount name the polygon's own corners, the rest its
                // detail vertices. With 4 corners and detailBase 20, corner 2 is poly.verts[2] and
                // corner 5 is 20 + 5 - 4 = 21.
                out.indices.push_back(v < poly.vertCount ? static_cast<int>(poly.verts[v])
                                                         : detailBase + v - poly.vertCount);
            }
            // One area per triangle, so areas runs parallel to groups of three indices.
            out.areas.push_back(poly.getArea());
        }
    }
    return out;
}

int NavMesh::agentCount() const { return crowd_ ? crowd_->count() : 0; }
int NavMesh::agentCapacity() const { return crowd_ ? crowd_->capacity() : 0; }
// A count given while there is no crowd is not remembered.
void NavMesh::reserveAgents(int count) {
    if (crowd_) crowd_->reserve(count);
}

// --- agents ----------------------------------------------------------------------------

void NavMesh::registerAgent(NavMeshAgent& agent) {
    // The agent remembers its slot so that removal needs no search.
    agent.registrySlot_ = agents_.size();
    agents_.push_back(&agent);
}

void NavMesh::unregisterAgent(NavMeshAgent& agent) {
    unplace(agent);
    const std::size_t slot = agent.registrySlot_;
    // A slot can be stale when the agent is not registered, so the entry itself must match before
    // anything is removed.
    if (slot >= agents_.size() || agents_[slot] != &agent) return;
    // The last agent fills the gap: removing A from A, B, C leaves C, B. This changes the agent
    // order, so indices into agents_ don't hold across a removal.
    agents_[slot] = agents_.back();
    agents_[slot]->registrySlot_ = slot;
    agents_.pop_back();
}

// Does nothing for an agent already placed; moving one to another crowd takes unplace first.
void NavMesh::place(NavMeshAgent& agent, const Vector3& agentPosition) {
    if (!crowd_ || agent.crowdIndex_ >= 0) return;
    const dtCrowdAgentParams params = crowdParams(agent, *crowd_);
    const Nearest onMesh =
        nearest(agentPosition, placementExtents(agent), crowd_->filter(params.queryFilterType));
    // An agent with no polygon in reach is still added, at its own position. If the crowd holds it
    // as invalid, moveAgentTo can put it on the mesh later.
    agent.crowdIndex_ = crowd_->add(onMesh.polygon ? onMesh.point : agentPosition, params);
    agent.hadPathBeforeRequest_ = false;
    // Without this the next followMovedBodies could take the body's present place for an outside
    // move.
    agent.lastBodyPosition_ = agent.transform().position();
    if (agent.crowdIndex_ < 0)
        Debug::logError("NavMeshAgent \"" + agent.gameObject().name() +
                        "\": the crowd has no room for it");
    else if (!onMesh.polygon)
        Debug::logWarning("NavMeshAgent \"" + agent.gameObject().name() +
                          "\": not close enough to the navigation mesh");
}

void NavMesh::unplace(NavMeshAgent& agent) {
    if (agent.crowdIndex_ < 0) return;
    if (crowd_) crowd_->remove(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.hadPathBeforeRequest_ = false;
}

void NavMesh::applySettings(NavMeshAgent& agent) {
    if (!crowd_ || agent.crowdIndex_ < 0) return;
    crowd_->setParams(agent.crowdIndex_, crowdParams(agent, *crowd_));
}

bool NavMesh::requestDestination(NavMeshAgent& agent, const Vector3& target) {
    if (!crowd_ || agent.crowdIndex_ < 0) return false;
    dtCrowdAgent& a = crowd_->agent(agent.crowdIndex_);
    if (a.state == DT_CROWDAGENT_STATE_INVALID) return false;
    const Nearest onMesh =
        nearest(target, destinationExtents(agent), crowd_->filter(a.params.queryFilterType));
    if (!onMesh.polygon) return false;
    // The same point again (callers often send it every frame) keeps the search going.
    const bool same =
        a.targetRef == onMesh.polygon && dtVdistSqr(a.targetPos, Float3(onMesh.point).xyz) < 1e-8f;
    // A repeated point is skipped only while its path is valid or being searched for. After a
    // failed or cleared target the same point starts a new request.
    if (!(same && (a.targetState == DT_CROWDAGENT_TARGET_VALID || isPending(a.targetState)))) {
        // Has to be read before the request, which changes the target state.
        agent.hadPathBeforeRequest_ = agent.hasPath();
        if (!crowd_->requestMoveTarget(agent.crowdIndex_, onMesh.polygon, onMesh.point))
            return false;
    }
    // Holds the point on the mesh, not the raw target, and changes only on success, so a refused
    // request keeps the previous destination.
    agent.destination_ = onMesh.point;
    return true;
}

void NavMesh::moveAgentTo(NavMeshAgent& agent, const Vector3& agentPosition) {
    if (!crowd_ || agent.crowdIndex_ < 0 || !agentPosition.isFinite()) return;
    dtCrowdAgent& a = crowd_->agent(agent.crowdIndex_);
    const dtQueryFilter& filter = crowd_->filter(a.params.queryFilterType);
    if (a.state == DT_CROWDAGENT_STATE_OFFMESH) return;  // the link owns the position
    // An invalid agent has no usable corridor to slide along, so it gets a new one of a single
    // polygon and walks from there.
    if (a.state == DT_CROWDAGENT_STATE_INVALID) {
        const Nearest onMesh = nearest(agentPosition, placementExtents(agent), filter);
        if (!onMesh.polygon) return;
        const Float3 point(onMesh.point);
        a.corridor.reset(onMesh.polygon, point.xyz);
        a.boundary.reset();
        a.state = DT_CROWDAGENT_STATE_WALKING;
        dtVcopy(a.npos, point.xyz);
        return;
    }
    // The move runs along the mesh surface from the present position, so a body pushed past an
    // edge leaves its agent at the edge. warpAgent, by contrast, jumps to the nearest polygon.
    a.corridor.movePosition(Float3(agentPosition).xyz, query_.get(), &filter);
    dtVcopy(a.npos, a.corridor.getPos());
}

bool NavMesh::warpAgent(NavMeshAgent& agent, const Vector3& agentPosition) {
    if (!crowd_ || agent.crowdIndex_ < 0) return false;
    dtCrowdAgent& a = crowd_->agent(agent.crowdIndex_);
    const Nearest onMesh =
        nearest(agentPosition, placementExtents(agent), crowd_->filter(a.params.queryFilterType));
    // Up to here nothing has changed, so a failed warp leaves the agent and its path as they were.
    if (!onMesh.polygon) return false;
    crowd_->resetMoveTarget(agent.crowdIndex_);
    agent.hadPathBeforeRequest_ = false;
    const Float3 point(onMesh.point);
    a.corridor.reset(onMesh.polygon, point.xyz);
    a.boundary.reset();
    a.state = DT_CROWDAGENT_STATE_WALKING;
    // The old corners belong to the place just left, and speedLimit and pathLength would measure
    // to them.
    a.ncorners = 0;
    dtVcopy(a.npos, point.xyz);
    dtVset(a.vel, 0.0f, 0.0f, 0.0f);
    dtVset(a.nvel, 0.0f, 0.0f, 0.0f);
    dtVset(a.dvel, 0.0f, 0.0f, 0.0f);
    if (agent.updatePosition_) {
        agent.transform().setPosition(agent.bodyPoint(onMesh.point));
        // Recorded so that followMovedBodies doesn't take the warp for a move by something else.
        // Reading the position back keeps any rounding in the transform out of that comparison.
        agent.lastBodyPosition_ = agent.transform().position();
    }
    return true;
}

// Needs a placed agent, as the index is used unchecked.
float NavMesh::pathLength(const NavMeshAgent& agent) const {
    const dtCrowdAgent& a = crowd_->agent(agent.crowdIndex_);
    if (a.ncorners == 0) return dtVdist(a.npos, a.corridor.getTarget());
    // The end flag on the last corner means the kept corners reach the target, so adding their
    // legs suffices. From the origin through (3, 0, 4) to (3, 0, 10) that is 5 + 6 = 11.
    if (a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END) {
        float length = dtVdist(a.npos, &a.cornerVerts[0]);
        for (int i = 1; i < a.ncorners; ++i)
            length += dtVdist(&a.cornerVerts[(i - 1) * 3], &a.cornerVerts[i * 3]);
        return length;
    }
    // The end lies beyond the corners the crowd keeps: walk the whole corridor.
    constexpr int MaxCorners = 256;
    float corners[MaxCorners * 3];
    int count = 0;
    query_->findStraightPath(a.npos, a.corridor.getTarget(), a.corridor.getPath(),
                             a.corridor.getPathCount(), corners, nullptr, nullptr, &count,
                             MaxCorners, 0);
    if (count == 0) return dtVdist(a.npos, a.corridor.getTarget());
    float length = dtVdist(a.npos, corners);
    for (int i = 1; i < count; ++i) length += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
    // A full buffer may stop short of the target, so the rest is added as a straight line and the
    // length can come out too small. If the last corner is the target, this adds 0.
    if (count == MaxCorners) length += dtVdist(&corners[(count - 1) * 3], a.corridor.getTarget());
    return length;
}

// --- the navigation step ------------------------------------------------------------------

void NavMesh::afterUpdate(float deltaTime) {
    // The negated test also stops a NaN time step.
    if (!crowd_ || crowd_->count() == 0 || !(deltaTime > 0.0f)) return;
    // Comes first so that the remaining distance and the crowd step start from where the body
    // really is.
    followMovedBodies();
    limitSpeeds();
    crowd_->update(deltaTime);
    moveBodies(deltaTime);
}

// A body the agent moves, but which something else moved since, takes its agent along.
void NavMesh::followMovedBodies() {
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0 || !agent->updatePosition_) continue;
        const Vector3 body = agent->transform().position();
        if (body != agent->lastBodyPosition_) moveAgentTo(*agent, agent->agentPoint(body));
    }
}

float NavMesh::speedLimit(const NavMeshAgent& agent) const {
    // A stopped agent keeps its path and merely gets no speed, so it can go on without a new
    // search.
    if (agent.isStopped_) return 0.0f;
    const dtCrowdAgent& a = crowd_->agent(agent.crowdIndex_);
    // Only a finished search knows where the path ends; a partial one ends short of it.
    if (a.targetState != DT_CROWDAGENT_TARGET_VALID || a.ncorners == 0 ||
        !(a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END))
        return agent.speed_;
    const float left = pathLength(agent);
    // Besides stopping the agent, this keeps the value under the root below from going negative.
    if (agent.stoppingDistance_ > 0.0f && left <= agent.stoppingDistance_) return 0.0f;
    if (agent.autoBraking_) {
        // Slow enough to stop at the stopping distance with the agent's deceleration.
        const float braking =
            std::sqrt(2.0f * agent.acceleration_ * (left - agent.stoppingDistance_));
        // From v² = 2ad: with acceleration 8, stopping distance 1 and 1.25 left, the limit is the
        // root of 2 · 8 · 0.25, which is 2.
        return std::min(agent.speed_, braking);
    }
    // DetourCrowd eases off over the last two radii; without braking the pace holds to the end.
    const float ease =
        dtVdist2D(a.npos, &a.cornerVerts[(a.ncorners - 1) * 3]) / (2.0f * a.params.radius);
    // Dividing by the crowd's own easing factor cancels it. At radius 0.5 and 0.5 from the end the
    // factor is 0.5, so the limit doubles and the pace stays at speed_. The clamp caps the limit
    // at four times speed_, so the pace does fall within the last quarter of that stretch.
    return agent.speed_ / std::clamp(ease, 0.25f, 1.0f);
}

// Each agent's limit reads only that agent and the mesh (the straight-path query keeps no
// state), so the agents share the engine's threads.
void NavMesh::limitSpeeds() {
    Threads::forRanges(static_cast<int>(agents_.size()), [&](int begin, int end, int) {
        for (int i = begin; i < end; ++i) {
            const NavMeshAgent& agent = *agents_[static_cast<std::size_t>(i)];
            if (agent.crowdIndex_ < 0) continue;
            crowd_->agent(agent.crowdIndex_).params.maxSpeed = speedLimit(agent);
        }
    });
}

// An empty result means the body keeps its rotation.
std::optional<Quaternion> NavMesh::turnedBody(const NavMeshAgent& agent, float deltaTime) const {
    if (!agent.updateRotation_ || !(agent.angularSpeed_ > 0.0f)) return std::nullopt;
    const dtCrowdAgent& a = crowd_->agent(agent.crowdIndex_);
    const Transform& body = agent.transform();
    const Vector3 up = agent.updateUpAxis_ ? Vector3::up() : body.up();
    const Vector3 heading = Vector3::projectOnPlane(toVector(a.vel), up);
    // Below a speed of 0.01 the direction is too weak to face, and a zero heading gives no
    // rotation at all.
    if (heading.sqrMagnitude() <= 1e-4f) return std::nullopt;
    const Quaternion facing = Quaternion::lookRotation(heading, up);
    // The turn is capped per step: angularSpeed_ 120 over 0.02 seconds allows 2.4 of the same
    // angle unit.
    return Quaternion::rotateTowards(body.rotation(), facing, agent.angularSpeed_ * deltaTime);
}

// The turns of bodies without a parent are worked out on the engine's threads (each reads
// only its own body); then, in agent order, every body moves and turns. A body with a
// parent may hang from another agent's, so its turn waits for its own place in that order.
void NavMesh::moveBodies(float deltaTime) {
    // Sized before the threads start, so that each can write its own slots without the storage
    // moving. Slots match agents_ by index, so the list must not change until the loop below is
    // done.
    turns_.resize(agents_.size());
    Threads::forRanges(static_cast<int>(agents_.size()), [&](int begin, int end, int) {
        for (int i = begin; i < end; ++i) {
            const NavMeshAgent& agent = *agents_[static_cast<std::size_t>(i)];
            auto& turn = turns_[static_cast<std::size_t>(i)];
            // Clears the previous step's turn, which would otherwise be applied again.
            turn.reset();
            if (agent.crowdIndex_ >= 0 && !agent.transform().parent())
                turn = turnedBody(agent, deltaTime);
        }
    });
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* agent = agents_[i];
        if (agent->crowdIndex_ < 0) continue;
        const dtCrowdAgent& a = crowd_->agent(agent->crowdIndex_);
        Transform& body = agent->transform();
        if (agent->updatePosition_) {
            body.setPosition(agent->bodyPoint(toVector(a.npos)));
            // The next step compares against this to tell the crowd's moves from outside ones.
            agent->lastBodyPosition_ = body.position();
        }
        // A parented body's turn is worked out after its own move and after those of earlier
        // agents, so it starts from the rotation the parent has by then.
        const std::optional<Quaternion> turn =
            body.parent() ? turnedBody(*agent, deltaTime) : turns_[i];
        if (turn) body.setRotation(*turn);
    }
}

}  // namespace platform
