"""A heightfield laid out as the engine's TerrainCollider lays it out, with exact surface heights.

Sample (i, j) sits at corner + (i * cell, heights[j * width + i], j * cell). Each cell is two
triangles split along the diagonal from sample (i+1, j) to sample (i, j+1), so height_at gives
the very surface the physics collides with: start positions and waypoints put on it stand on
the ground, not above or inside it.
"""

import math


class Heightfield:
    def __init__(self, corner, cell, width, depth, height_of):
        self.corner = corner
        self.cell = cell
        self.width = width
        self.depth = depth
        self.heights = [height_of(*self.sample_xz(i, j)) for j in range(depth) for i in range(width)]

    def sample_xz(self, i, j):
        return self.corner[0] + i * self.cell, self.corner[2] + j * self.cell

    def at(self, i, j):
        return self.heights[j * self.width + i]

    def set(self, i, j, h):
        self.heights[j * self.width + i] = h

    def samples_near(self, x, z, radius):
        """Indices (i, j) of the samples within `radius` metres of (x, z)."""
        i0 = max(0, int(math.floor((x - radius - self.corner[0]) / self.cell)))
        i1 = min(self.width - 1, int(math.ceil((x + radius - self.corner[0]) / self.cell)))
        j0 = max(0, int(math.floor((z - radius - self.corner[2]) / self.cell)))
        j1 = min(self.depth - 1, int(math.ceil((z + radius - self.corner[2]) / self.cell)))
        for j in range(j0, j1 + 1):
            for i in range(i0, i1 + 1):
                sx, sz = self.sample_xz(i, j)
                if (sx - x) ** 2 + (sz - z) ** 2 <= radius * radius:
                    yield i, j

    def height_at(self, x, z):
        """World height of the surface at (x, z), on the collider's own triangles."""
        fx = (x - self.corner[0]) / self.cell
        fz = (z - self.corner[2]) / self.cell
        i = min(self.width - 2, max(0, int(math.floor(fx))))
        j = min(self.depth - 2, max(0, int(math.floor(fz))))
        u, v = min(1.0, max(0.0, fx - i)), min(1.0, max(0.0, fz - j))
        h00, h10, h01, h11 = self.at(i, j), self.at(i + 1, j), self.at(i, j + 1), self.at(i + 1, j + 1)
        if u + v <= 1:
            h = h00 + u * (h10 - h00) + v * (h01 - h00)
        else:
            h = h11 + (1 - u) * (h01 - h11) + (1 - v) * (h10 - h11)
        return self.corner[1] + h

    def rounded(self, digits=3):
        """Heights as stored: rounded, so the file is short and the same on every machine."""
        self.heights = [round(h, digits) + 0.0 for h in self.heights]

    def as_json(self):
        return {"width": self.width, "depth": self.depth, "heights": self.heights}
