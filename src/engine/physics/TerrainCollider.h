#pragma once
// A heightfield: a grid of `width` x `depth` height samples, `cellSize` metres apart. Sample
// (x, z) sits at local (x * cellSize, heights[z * width + x], z * cellSize): the object's origin
// is the corner of sample (0, 0), the grid runs along +X and +Z, heights are local metres (the
// object's scale stretches it). Each cell is two triangles split along the diagonal from
// sample (x+1, z) to sample (x, z+1); a mesh drawn for the terrain should split the same way.
// Always static, even under a Rigidbody. A heightfield has no thickness: give small fast
// bodies continuous collision.
//
// JSON, with the samples inline:
//   {"type": "TerrainCollider", "width": 3, "depth": 2, "cellSize": 2, "heights": [0, 1, 0, 0, 2, 0]}
// or from content/heightmaps/<name>.json holding {"width": W, "depth": D, "heights": [...]}:
//   {"type": "TerrainCollider", "heightmap": "Mission01", "cellSize": 2}
// A grid that does not match its sample count (or is smaller than 2 x 2) is logged and left out.

#include "engine/physics/Collider.h"

#include <string>
#include <vector>

namespace th {

class TerrainCollider final : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Terrain; }

    int width() const { return width_; }
    int depth() const { return depth_; }
    float cellSize() const { return cellSize_; }
    const std::vector<float>& heights() const { return heights_; }
    const std::string& heightmap() const { return heightmap_; }
    // Replaces the grid; `heights` holds width * depth samples, row by row along +Z.
    void SetHeights(int width, int depth, std::vector<float> heights);
    void SetCellSize(float metres);

    // Reads `heightmap` (if set and not read yet) into width, depth and heights. False, with a
    // logged error, when the file is missing or malformed. The physics calls this when it builds.
    bool LoadHeightmap();

    void Reflect(Fields& f) override;

private:
    int width_ = 0;
    int depth_ = 0;
    float cellSize_ = 1;
    std::vector<float> heights_;
    std::string heightmap_;
    std::string loadedHeightmap_;
};

} // namespace th
