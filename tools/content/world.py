"""The map shared by "Day" and "Night": one heightfield with hills, a river, dirt tracks and roads.

Layout (metres, X east, Z north, Y up; the heightfield spans 1024 m square around the origin):
  - Five dirt tracks run east-west, one per band of the map, from the gentle meadow in the south
    (track 0) to the steep, twisting ridge in the north (track 4). The hills grow towards the
    north, the tracks' bends tighten, and their bridges narrow: the missions on them get harder.
  - A river meanders south to north and crosses every track under a bridge of that track's width.
  - Roads for traffic: a ring road near the map's edge and the north road crossing every track.
    The ground is flat along them (the hills fade out), so cars and crossings meet level.
  - Footpaths around the farm and along the river's east bank.
  - Forest in the north, rocks on the hills, fences along the meadow, a farm by the north road.
Every static surface of the map carries the tag "Finish": cargo that touches any of it has left
the trailer. Only the bike's wheels may touch the ground.
"""

import math
import random

from terrain import Heightfield
from ui import obj, comp

CORNER = (-512.0, 0.0, -512.0)
CELL = 4.0
SAMPLES = 257
STEP = 2.0  # metres between centreline points of tracks and roads

RING = 470.0  # half-size of the ring road's square
RING_CORNER = 60.0
NORTH_ROAD_X = -300.0
ROAD_WIDTH = 6.0
ROAD_KERB = 0.25

RIVER_DEPTH = 2.6
RIVER_BED = 6.0  # half-width of the flat bed
RIVER_BANK = 13.0  # half-width where the banks meet the land

TRACK_HALF = 2.6  # flattened fully within this of the centreline
TRACK_BLEND = 7.0  # and blended into the land out to this

# Per track: band centre z, bend amplitude and wavelength, bridge width (the track's too) and the
# height of the kerbs along the bridge: on the meadow a railing no new rider can drive over.
TRACKS = [
    {"name": "Meadow Track", "z": -400.0, "amp": 12.0, "wave": 330.0, "phase": 0.4, "bridge": 7.0, "kerb": 0.9},
    {"name": "Orchard Track", "z": -200.0, "amp": 22.0, "wave": 260.0, "phase": 1.7, "bridge": 6.0, "kerb": 0.25},
    {"name": "Valley Track", "z": 0.0, "amp": 28.0, "wave": 210.0, "phase": 2.9, "bridge": 4.6, "kerb": 0.25},
    {"name": "Forest Track", "z": 200.0, "amp": 34.0, "wave": 165.0, "phase": 0.9, "bridge": 3.7, "kerb": 0.0},
    {"name": "Ridge Track", "z": 400.0, "amp": 38.0, "wave": 140.0, "phase": 2.2, "bridge": 3.1, "kerb": 0.0},
]
TRACK_EAST = 450.0

FINISH = "Finish"


def smoothstep(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def river_x(z):
    return 120.0 + 38.0 * math.sin(z / 95.0) + 16.0 * math.sin(z / 41.0 + 1.0)


def river_distance(x, z):
    """Distance across the river from its centreline (exact enough for its gentle meanders)."""
    dz = 0.5
    slope = (river_x(z + dz) - river_x(z - dz)) / (2 * dz)
    return abs(x - river_x(z)) / math.sqrt(1 + slope * slope)


def hill_height(z):
    """How tall the hills grow: a metre in the meadow, about fifteen on the ridge."""
    t = min(1.0, max(0.0, (z - CORNER[2]) / (SAMPLES - 1) / CELL))
    return 0.8 + 15.0 * t ** 1.5


def land_height(x, z):
    """The land before anything is carved: rolling hills that flatten out along the roads."""
    hills = (0.6 * math.sin(x / 80.0 + 0.3) * math.sin(z / 70.0 + 1.1) + 0.25 * math.sin((x + z) / 45.0 + 2.0) +
             0.15 * math.sin((x - 2 * z) / 90.0 + 0.7))
    flat_for_roads = smoothstep(14, 55, abs(x - NORTH_ROAD_X)) * smoothstep(14, 55, abs(RING - max(abs(x), abs(z))))
    return hill_height(z) * hills * flat_for_roads


def resample(points, step):
    """The polyline through `points` (x, z) again, with points `step` metres apart along it."""
    out = [points[0]]
    carry = 0.0
    for (ax, az), (bx, bz) in zip(points, points[1:]):
        seg = math.hypot(bx - ax, bz - az)
        d = step - carry
        while d <= seg:
            out.append((ax + (bx - ax) * d / seg, az + (bz - az) * d / seg))
            d += step
        carry = seg - (d - step)
    if math.hypot(out[-1][0] - points[-1][0], out[-1][1] - points[-1][1]) > step * 0.3:
        out.append(points[-1])
    return out


def smoothed(values, radius, passes):
    for _ in range(passes):
        n = len(values)
        values = [sum(values[max(0, i - radius):min(n, i + radius + 1)]) / (min(n, i + radius + 1) - max(0, i - radius))
                  for i in range(n)]
    return values


class Path:
    """A centreline (x, z) every STEP metres with a height profile, and where it crosses water."""

    def __init__(self, name, xz, width, loop=False, kerb=0.0):
        self.name = name
        self.xz = xz
        self.width = width
        self.kerb = kerb  # metres high along the sides of its bridges; none at 0
        self.loop = loop
        self.profile = [0.0] * len(xz)
        self.bridges = []  # (first, last) indices of the points over the river

    def find_bridges(self):
        over = [river_distance(x, z) < RIVER_BANK + 1 for x, z in self.xz]
        i = 0
        while i < len(over):
            if over[i]:
                j = i
                while j + 1 < len(over) and over[j + 1]:
                    j += 1
                self.bridges.append((max(0, i - 2), min(len(over) - 1, j + 2)))
                i = j + 1
            else:
                i += 1

    def shape_profile(self, land):
        """Heights along the path: the land smoothed out, straight across the river."""
        raw = [land.height_at(x, z) for x, z in self.xz]
        prof = smoothed(raw, 6, 3)
        for a, b in self.bridges:
            for i in range(a, b + 1):
                prof[i] = prof[a] + (prof[b] - prof[a]) * (i - a) / max(1, b - a)
        self.profile = prof

    def heading(self, i):
        a, b = self.xz[max(0, i - 1)], self.xz[min(len(self.xz) - 1, i + 1)]
        return math.atan2(b[0] - a[0], b[1] - a[1])

    def on_bridge(self, i):
        return any(a <= i <= b for a, b in self.bridges)


def track_path(layout):
    z0, amp, wave, phase = layout["z"], layout["amp"], layout["wave"], layout["phase"]
    crossing = river_x(z0)

    def z_at(x):
        # Straight where it crosses the river and the north road, so both meet it square on.
        calm = smoothstep(25, 75, abs(x - crossing)) * smoothstep(15, 55, abs(x - NORTH_ROAD_X))
        return z0 + amp * math.sin(2 * math.pi * x / wave + phase) * calm
    dense = [(x / 4.0, z_at(x / 4.0)) for x in range(int(-TRACK_EAST * 4), int(TRACK_EAST * 4) + 1)]
    return Path(layout["name"], resample(dense, STEP), layout["bridge"], kerb=layout["kerb"])


def ring_road():
    pts = []
    half = RING - RING_CORNER
    corners = [(half, half, 0), (-half, half, 90), (-half, -half, 180), (half, -half, 270)]
    for cx, cz, start in corners:
        for k in range(0, 91, 3):
            a = math.radians(start + k)
            pts.append((cx + RING_CORNER * math.cos(a), cz + RING_CORNER * math.sin(a)))
    pts.append(pts[0])
    xz = resample(pts, STEP)
    if math.hypot(xz[-1][0] - xz[0][0], xz[-1][1] - xz[0][1]) < STEP * 0.6:
        xz.pop()
    return Path("Ring Road", xz, ROAD_WIDTH, loop=True, kerb=ROAD_KERB)


def north_road():
    xz = resample([(NORTH_ROAD_X, -RING), (NORTH_ROAD_X, RING)], STEP)
    return Path("North Road", xz, ROAD_WIDTH, kerb=ROAD_KERB)


FARM = (-400.0, -300.0)


def farm_path():
    cx, cz = FARM
    pts = [(cx + 38 * math.cos(math.radians(a)), cz + 30 * math.sin(math.radians(a))) for a in range(0, 361, 5)]
    xz = resample(pts, STEP)
    xz.pop()
    return Path("Farm Path", xz, 2.0, loop=True)


def river_walk():
    pts = [(river_x(z) + 18.0, z) for z in range(-440, 441, 2)]
    return Path("River Walk", resample(pts, STEP), 2.0)


class World:
    """Builds the map once; gameplay.py reads tracks and heights from it."""

    def __init__(self):
        self.land = Heightfield(CORNER, CELL, SAMPLES, SAMPLES, land_height)
        self.tracks = [track_path(layout) for layout in TRACKS]
        self.roads = [ring_road(), north_road()]
        self.footpaths = [farm_path(), river_walk()]
        for path in self.tracks + self.roads:
            path.find_bridges()
            path.shape_profile(self.land)
        for path in self.roads + self.tracks:
            self.carve(path)
        self.carve_river()
        self.land.rounded()

    def carve(self, path):
        """Flattens the ground across a path to its profile, blending into the land beside it."""
        best = {}
        for (x, z), h in zip(path.xz, path.profile):
            for i, j in self.land.samples_near(x, z, TRACK_BLEND):
                sx, sz = self.land.sample_xz(i, j)
                d = math.hypot(sx - x, sz - z)
                if (i, j) not in best or d < best[(i, j)][0]:
                    best[(i, j)] = (d, h)
        half = max(TRACK_HALF, path.width / 2 + 0.5)
        for (i, j), (d, h) in sorted(best.items()):
            w = 1 - smoothstep(half, half + TRACK_BLEND - TRACK_HALF, d)
            self.land.set(i, j, self.land.at(i, j) * (1 - w) + h * w)

    def carve_river(self):
        for j in range(SAMPLES):
            for i in range(SAMPLES):
                x, z = self.land.sample_xz(i, j)
                d = river_distance(x, z)
                if d < RIVER_BANK:
                    self.land.set(i, j, self.land.at(i, j) - RIVER_DEPTH * (1 - smoothstep(RIVER_BED, RIVER_BANK, d)))

    def surface(self, path, i):
        """The height a wheel meets at point i of a path: the bridge deck or the ground."""
        x, z = path.xz[i]
        return path.profile[i] if path.on_bridge(i) else self.land.height_at(x, z)

    def points3(self, path):
        return [[round(x, 2), round(self.surface(path, i), 3), round(z, 2)] for i, (x, z) in enumerate(path.xz)]

    def clear_of_paths(self, x, z, margin):
        for path in self.tracks + self.roads + self.footpaths:
            for px, pz in path.xz[::2]:
                if abs(px - x) < margin + STEP and abs(pz - z) < margin + STEP and math.hypot(px - x, pz - z) < margin:
                    return False
        return river_distance(x, z) > RIVER_BANK + 3


def _thinned(world, path):
    pts = world.points3(path)
    return pts[::4] + ([] if path.loop or len(pts) % 4 == 1 else [pts[-1]])  # 8 m apart


def roads_json(world):
    """content/resources/World/Roads.json: where the traffic drives and walks, in world metres."""
    return {"roads": [{"name": r.name, "points": _thinned(world, r), "loop": r.loop, "width": r.width}
                      for r in world.roads],
            "footpaths": [{"name": f.name, "points": _thinned(world, f), "loop": f.loop} for f in world.footpaths]}


def tracks_json(world):
    """content/resources/World/Tracks.json: the dirt tracks in the road network's shape, for the minimap."""
    return {"roads": [{"name": t.name, "points": _thinned(world, t), "loop": t.loop, "width": t.width}
                      for t in world.tracks],
            "footpaths": []}


# ---- what the map looks like: strips on the ground, bridges, water, trees, rocks, fences, farm ----

# The strips' surfaces: a colour, and a texture of detail it tints (tools/content/textures.py).
DIRT = ([0.52, 0.4, 0.26, 1], "dirt")
ASPHALT = ([0.33, 0.33, 0.35, 1], "asphalt")
GRAVEL = ([0.68, 0.64, 0.55, 1], "gravel")
DIRT_EDGE = [0.25, 0.18, 0.11, 1]  # the darker band along each side of a dirt track


def mesh(shape, size, color, **extra):
    """Nothing on the map moves: its meshes are static, so the renderer merges them."""
    return comp("MeshRenderer", shape=shape, size=[round(v, 3) for v in size], color=color, static=True, **extra)


def placed(name, components, position, yaw=0.0, pitch=0.0, children=(), tag=FINISH):
    extra = {"position": [round(v, 3) for v in position]}
    if yaw or pitch:
        extra["rotation"] = [round(pitch, 2), round(yaw, 2), 0]
    if tag:
        extra["tag"] = tag
    return obj(name, components, children, **extra)


STRIP_LONGEST = 30.0  # metres
STRIP_SIDEWAYS = 0.3  # metres a bend may leave the strip's straight line
STRIP_UPDOWN = 0.04  # metres the ground may rise above or sink below it


def strip_ends(world, path):
    """Where the straight strips of a path start and end: each as long as its bend and the rise
    and fall of the ground under it allow, so straight roads take few objects and bends many."""
    def fits(a, b):
        (ax, az), (bx, bz) = path.xz[a], path.xz[b]
        ay, by = world.surface(path, a), world.surface(path, b)
        length = math.hypot(bx - ax, bz - az)
        if length > STRIP_LONGEST:
            return False
        for i in range(a + 1, b):
            t = (i - a) / (b - a)
            x, z = path.xz[i]
            sideways = abs((bx - ax) * (z - az) - (bz - az) * (x - ax)) / length
            if sideways > STRIP_SIDEWAYS or abs(world.surface(path, i) - (ay + (by - ay) * t)) > STRIP_UPDOWN:
                return False
        return True
    ends = [0]
    n = len(path.xz)
    while ends[-1] < n - 1:
        a = ends[-1]
        b = a + 1
        while b + 1 < n and path.on_bridge(b + 1) == path.on_bridge(a) and fits(a, b + 1):
            b += 1
        ends.append(b)
    return ends


EDGE_WIDTH = 0.35  # metres of the darker band along each side of a dirt track


def strips(world, path, surface, edge=None):
    """The visible surface of a path: flat strips a few centimetres above the carved ground, with
    a band of `edge` colour along both sides when given, so the rider sees where the track ends."""
    out = []
    ends = strip_ends(world, path)
    for k, (a, b) in enumerate(zip(ends, ends[1:])):
        if path.on_bridge(a) and path.on_bridge(b):
            continue
        (ax, az), (bx, bz) = path.xz[a], path.xz[b]
        ay, by = world.surface(path, a), world.surface(path, b)
        length = math.hypot(bx - ax, bz - az)
        yaw = math.degrees(math.atan2(bx - ax, bz - az))
        pitch = -math.degrees(math.atan2(by - ay, length))
        bands = [] if edge is None else [
            obj("Edge %s" % ("L" if side < 0 else "R"), [mesh(0, (EDGE_WIDTH, 0.02, length + 0.6), edge)],
                position=[round(side * (path.width - EDGE_WIDTH) / 2, 3), 0.01, 0]) for side in (-1, 1)]
        out.append(placed("%d" % k, [mesh(0, (path.width, 0.02, length + 0.6), surface[0], texture=surface[1],
                                                textureTile=path.width)],
                          ((ax + bx) / 2, (ay + by) / 2 + 0.05, (az + bz) / 2), yaw, pitch, bands, tag=None))
    return obj(path.name, children=out)


def bridges(world, path):
    out = []
    for k, (a, b) in enumerate(path.bridges):
        (ax, az), (bx, bz) = path.xz[a], path.xz[b]
        ay, by = path.profile[a], path.profile[b]
        length = math.hypot(bx - ax, bz - az) + 2.0
        yaw = math.degrees(math.atan2(bx - ax, bz - az))
        pitch = -math.degrees(math.atan2(by - ay, length))
        deck_thickness = 0.4
        parts = [obj("Deck", [comp("BoxCollider", size=[path.width, deck_thickness, length]),
                              mesh(0, (path.width, deck_thickness, length), [0.5, 0.36, 0.22, 1])],
                     position=[0, -deck_thickness / 2, 0], tag=FINISH)]
        if path.kerb > 0:
            for side in (-1, 1):
                parts.append(obj("Kerb %s" % ("L" if side < 0 else "R"),
                                 [comp("BoxCollider", size=[0.2, path.kerb, length]),
                                  mesh(0, (0.2, path.kerb, length), [0.35, 0.25, 0.16, 1])],
                                 position=[side * (path.width / 2 - 0.1), path.kerb / 2, 0], tag=FINISH))
        for end in (-1, 1):
            for side in (-1, 1):
                parts.append(obj("Pile %d %d" % (end, side), [mesh(1, (0.4, 4.0, 0.4), [0.3, 0.22, 0.15, 1])],
                                 position=[side * (path.width / 2 - 0.2), -2.2, end * (length / 2 - 1.5)]))
        out.append(placed("%s Bridge %d" % (path.name, k), [], ((ax + bx) / 2, (ay + by) / 2, (az + bz) / 2),
                          yaw, pitch, parts))
    return out


def water(world):
    out = []
    for k, z in enumerate(range(-512, 512, 16)):
        za, zb = z, z + 16
        xa, xb = river_x(za), river_x(zb)
        level = min(land_height(xa, za), land_height(xb, zb)) - RIVER_DEPTH * 0.6
        yaw = math.degrees(math.atan2(xb - xa, zb - za))
        out.append(placed("%d" % k, [mesh(4, (RIVER_BED * 2 + 5, 0, math.hypot(xb - xa, zb - za) + 3),
                                          [0.16, 0.36, 0.55, 0.85], roughness=0.1)],
                          ((xa + xb) / 2, level, (za + zb) / 2), yaw, tag=None))
    return obj("River", children=out)


BARK = [0.36, 0.25, 0.15, 1]


def crown_parts(kind, size, trunk, shade):
    """A tree's leaves by kind, above a trunk `trunk` m tall: a round broadleaf, a conifer of three
    tiers narrowing upwards, or a tall slim poplar. The widest part casts the tree's shadow."""
    def leaves(base):
        return [round(c * shade, 3) for c in base[:3]] + [1]
    if kind == "conifer":
        tiers = [(3.2, 2.2, 0.6), (2.4, 2.0, 2.0), (1.4, 1.8, 3.3)]  # width, height, metres above the trunk
        return [obj("Tier %d" % i, [mesh(2, (w * size, h * size, w * size), leaves([0.1, 0.3, 0.16]),
                                         **({"castShadow": True} if i == 0 else {}))],
                    position=[0, round(trunk + up * size, 3), 0]) for i, (w, h, up) in enumerate(tiers)]
    if kind == "tall":
        return [obj("Crown", [mesh(3, (1.9 * size, 6.5 * size, 1.9 * size), leaves([0.24, 0.44, 0.17]),
                                   castShadow=True)], position=[0, round(trunk + 2.6 * size, 3), 0])]
    return [obj("Crown", [mesh(2, (3.4 * size, 4.4 * size, 3.4 * size), leaves([0.17, 0.38, 0.16]),
                               castShadow=True)], position=[0, round(trunk + 1.6 * size, 3), 0])]


# Kind: share of the forest, trunk height and thickness (times the tree's size).
TREE_KINDS = {"round": (0.45, 3.0, 0.5), "conifer": (0.35, 1.6, 0.4), "tall": (0.2, 2.2, 0.35)}


def tree(name, x, y, z, size, pick):
    """pick: 0..1 chooses the kind and a shade of its green; deterministic per tree."""
    kind, edge = "round", 0.0
    for k, (share, _, _) in TREE_KINDS.items():
        edge += share
        if pick < edge:
            kind = k
            break
    _, height, thick = TREE_KINDS[kind]
    trunk = height * size
    shade = round(0.85 + 0.3 * ((pick * 7.0) % 1.0), 3)
    return placed(name, [comp("CylinderCollider", radius=thick / 2 * size, height=trunk, center=[0, trunk / 2, 0]),
                         mesh(1, (thick * size, trunk, thick * size), BARK, center=[0, trunk / 2, 0])],
                  (x, y - 0.2, z), children=crown_parts(kind, size, trunk, shade))


def forest(world, rng):
    out = []
    tries = 0
    while len(out) < 170 and tries < 6000:
        tries += 1
        x = rng.uniform(-490, 490)
        z = rng.uniform(60, 490) if rng.random() < 0.8 else rng.uniform(-490, 60)
        if not world.clear_of_paths(x, z, 9.0):
            continue
        # The kind comes from the tree's number, so choosing it leaves the rest of the map as it was.
        pick = random.Random(len(out) * 7919 + 17).random()
        out.append(tree("Tree %d" % len(out), x, world.land.height_at(x, z), z, rng.uniform(0.8, 1.3), pick))
    return obj("Forest", children=out)


def rocks(world, rng):
    out = []
    tries = 0
    while len(out) < 70 and tries < 4000:
        tries += 1
        x, z = rng.uniform(-490, 490), rng.uniform(-300, 490)
        if not world.clear_of_paths(x, z, 6.5):
            continue
        r = rng.uniform(0.5, 1.6)
        out.append(placed("Rock %d" % len(out), [comp("SphereCollider", radius=r),
                                                 mesh(2, (2 * r, 2 * r * 0.8, 2 * r), [0.5, 0.49, 0.47, 1])],
                          (x, world.land.height_at(x, z) + r * 0.2, z), rng.uniform(0, 360)))
    return obj("Rocks", children=out)


def fence_line(world, name, points):
    """Fence panels between consecutive posts: what a bike (or a falling crate) meets."""
    out = []
    for k, ((ax, az), (bx, bz)) in enumerate(zip(points, points[1:])):
        ay, by = world.land.height_at(ax, az), world.land.height_at(bx, bz)
        length = math.hypot(bx - ax, bz - az)
        yaw = math.degrees(math.atan2(bx - ax, bz - az))
        pitch = -math.degrees(math.atan2(by - ay, length))
        out.append(placed("Fence %d" % k, [comp("BoxCollider", size=[0.1, 0.9, length], center=[0, 0.45, 0]),
                                           mesh(0, (0.1, 0.9, length), [0.55, 0.38, 0.22, 1], center=[0, 0.45, 0])],
                          ((ax + bx) / 2, (ay + by) / 2, (az + bz) / 2), yaw, pitch))
    return obj(name, children=out)


def meadow_fences(world):
    """Fences along both sides of the meadow track's west end."""
    track = world.tracks[0]
    lines = []
    for side in (-1, 1):
        pts = []
        for i in range(0, len(track.xz), 3):
            x, z = track.xz[i]
            if not -440 < x < -330:
                continue
            a = track.heading(i)
            pts.append((x + side * 6.0 * math.cos(a), z - side * 6.0 * math.sin(a)))
        lines.append(fence_line(world, "Meadow Fence %s" % ("North" if side < 0 else "South"), pts))
    return lines


def farm(world):
    cx, cz = FARM
    y = world.land.height_at(cx, cz)

    def part(name, comps, pos, yaw=0.0, children=()):
        return placed(name, comps, (cx + pos[0], y + pos[1], cz + pos[2]), yaw, children=children)
    barn = part("Barn", [comp("BoxCollider", size=[12, 6, 9], center=[0, 3, 0]),
                         mesh(0, (12, 6, 9), [0.62, 0.16, 0.12, 1], center=[0, 3, 0])], (-12, 0, 8), 0, [
        obj("Roof L", [mesh(0, (6.8, 0.25, 9.6), [0.3, 0.3, 0.32, 1])], position=[-2.9, 7.3, 0], rotation=[0, 0, 30]),
        obj("Roof R", [mesh(0, (6.8, 0.25, 9.6), [0.3, 0.3, 0.32, 1])], position=[2.9, 7.3, 0], rotation=[0, 0, -30]),
        obj("Door", [mesh(0, (4, 4.2, 0.1), [0.9, 0.88, 0.82, 1])], position=[0, 2.1, -4.55])])
    silo = part("Silo", [comp("CylinderCollider", radius=2.5, height=11, center=[0, 5.5, 0]),
                         mesh(1, (5, 11, 5), [0.75, 0.76, 0.78, 1], center=[0, 5.5, 0], roughness=0.3)], (3, 0, 12), 0,
                [obj("Cap", [mesh(2, (5, 2.6, 5), [0.55, 0.56, 0.6, 1])], position=[0, 11, 0])])
    bales = [part("Hay %d" % k, [comp("CylinderCollider", radius=0.7, height=1.2, direction=0, center=[0, 0.7, 0]),
                                 mesh(1, (1.4, 1.2, 1.4), [0.85, 0.72, 0.35, 1], center=[0, 0.7, 0])],
                  (10 + 1.5 * (k % 3), 0, -6 + 2.8 * (k // 3)), 90 if k % 2 else 0) for k in range(6)]
    trough = part("Trough", [comp("BoxCollider", size=[3, 0.7, 0.8], center=[0, 0.35, 0]),
                             mesh(0, (3, 0.7, 0.8), [0.4, 0.42, 0.45, 1], center=[0, 0.35, 0])], (-2, 0, -10))
    corners = [(-25, -20), (25, -20), (25, 22), (-25, 22), (-25, -20)]
    paddock = fence_line(world, "Paddock", resample([(cx + a, cz + b) for a, b in corners], 5.0))
    return obj("Farm", children=[barn, silo, trough, paddock] + bales)


def ground():
    # No MeshRenderer: the renderer draws a bare terrain collider as the scene's own ground colour.
    return obj("Ground", [comp("TerrainCollider", heightmap="World", cellSize=CELL)], tag=FINISH,
               position=list(CORNER))


def map_prefab(world):
    """content/resources/World/Map.json: the ground and everything on it; both scenes load it."""
    rng = random.Random(2026)
    surfaces = [strips(world, t, DIRT, DIRT_EDGE) for t in world.tracks] + [strips(world, r, ASPHALT) for r in world.roads]
    surfaces += [strips(world, f, GRAVEL) for f in world.footpaths]
    spans = [b for p in world.tracks + world.roads for b in bridges(world, p)]
    return obj("Map", children=[ground(), obj("Surfaces", children=surfaces), obj("Bridges", children=spans),
                                water(world), forest(world, rng), rocks(world, rng), farm(world)] +
               meadow_fences(world))


_WORLD = None


def world():
    global _WORLD
    if _WORLD is None:
        _WORLD = World()
    return _WORLD


def files():
    w = world()
    return [("heightmaps/World.json", w.land.as_json()), ("resources/World/Roads.json", roads_json(w)),
            ("resources/World/Tracks.json", tracks_json(w)),
            ("resources/World/Map.json", map_prefab(w))]
