#pragma once

namespace platform {

// How the walkable geometry is voxelised: the agent the mesh is made for, and the voxel
// size. The defaults suit people 2 m tall with a 0.5 m radius.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;   // highest step an agent walks up
    float agentSlope = 45.0f;  // steepest walkable slope, degrees
    float cellSize = 0.5f / 3.0f;
    float cellHeight = 0.1f;
    float minRegionArea = 2.0f;  // square metres; smaller islands are dropped
};

}  // namespace platform
