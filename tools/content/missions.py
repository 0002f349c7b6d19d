"""The 40 missions: which stretch of which track each one drives, and what lies on the way.

Missions 1-8 run on the meadow track, 9-16 the orchard, 17-24 the valley, 25-32 the forest and
33-40 the ridge (world.py): the hills, bends and bridges get harder track by track. Within a
track the stretch grows longer and moves from the quiet west end over the north road's crossing
towards the bridge; every second mission drives it the other way. Logs across the way come from mission 2 on,
growing with the mission number, and ramps from mission 12.
"""

import math

import world as world_map
from ui import obj, comp

MISSIONS = 40
PER_TRACK = 8
WAYPOINT_EVERY = 2  # centreline points (of STEP metres) between route waypoints
START_LIFT = 0.05  # the bike is placed this far above the ground and settles onto its wheels
QUIET_WEST_X = -400.0
MAX_OBSTACLE_PITCH = 0.045  # radians: logs and ramps lie where the track is nearly level


def length_of(n):
    """Route length in metres: about 35 s at a careful pace for mission 1, 150 s for mission 40."""
    return 190.0 + 10.0 * (n - 1)


def _nearest_index(path, x):
    return min(range(len(path.xz)), key=lambda i: abs(path.xz[i][0] - x))


def _clear_of_crossings(world, path, i):
    """Not on a bridge and not on a road: a start, finish or obstacle needs plain track."""
    x, z = path.xz[i]
    if path.on_bridge(i) or world_map.river_distance(x, z) < world_map.RIVER_BANK + 4:
        return False
    return abs(x - world_map.NORTH_ROAD_X) > world_map.ROAD_WIDTH + 3


class Mission:
    def __init__(self, world, n):
        self.n = n
        self.track = world.tracks[(n - 1) // PER_TRACK]
        i = (n - 1) % PER_TRACK
        path = self.track
        count = int(length_of(n) / world_map.STEP)
        quiet = _nearest_index(path, QUIET_WEST_X)
        bridge = sum(path.bridges[0]) // 2
        centre = quiet + (bridge - quiet) * i // (PER_TRACK - 1)
        first = min(max(10, centre - count // 2), len(path.xz) - 11 - count)
        last = first + count
        while not _clear_of_crossings(world, path, first):
            first, last = first + 1, last + 1
        while not _clear_of_crossings(world, path, last):
            last += 1
        indices = list(range(first, last + 1))
        if i % 2:
            indices.reverse()
        self.indices = indices
        self.world = world

    def point(self, k):
        """World point of the k-th centreline point of the route."""
        i = self.indices[k]
        x, z = self.track.xz[i]
        return [round(x, 2), round(self.world.surface(self.track, i), 3), round(z, 2)]

    def heading(self, k):
        a, b = self.point(max(0, k - 2)), self.point(min(len(self.indices) - 1, k + 2))
        return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))

    def pitch(self, k):
        a, b = self.point(max(0, k - 1)), self.point(min(len(self.indices) - 1, k + 1))
        return math.atan2(b[1] - a[1], math.hypot(b[0] - a[0], b[2] - a[2]))

    def waypoints(self):
        last = len(self.indices) - 1
        ks = list(range(0, last, WAYPOINT_EVERY)) + [last]
        return [self.point(k) for k in ks]

    def start(self):
        p = self.point(0)
        return [p[0], round(p[1] + START_LIFT, 3), p[2]], [0, round(self.heading(0), 2), 0]

    def finish(self):
        last = len(self.indices) - 1
        return self.point(last), [0, round(self.heading(last), 2), 0]

    def obstacle_spots(self, count, offset):
        """`count` centreline positions spread along the route, clear of its ends, crossings and slopes."""
        spots = []
        last = len(self.indices) - 1
        margin = 12
        for j in range(count):
            k = margin + int((last - 2 * margin) * (j + offset) / count)
            # Not at a crossing, and not on a steep stretch: a log on a slope throws cargo out of the back.
            while k < last - margin and (not _clear_of_crossings(self.world, self.track, self.indices[k]) or
                                         abs(self.pitch(k)) > MAX_OBSTACLE_PITCH):
                k += 3
            if k < last - margin and all(abs(k - s) > 6 for s in spots):
                spots.append(k)
        return spots


def _slab(name, centre_top, yaw, pitch, size, color):
    """A box whose top face is centred on `centre_top`, turned by yaw and tilted by pitch (radians)."""
    thickness = size[1]
    up = (-math.sin(math.radians(yaw)) * math.sin(pitch), math.cos(pitch),
          -math.cos(math.radians(yaw)) * math.sin(pitch))
    centre = [centre_top[i] - up[i] * thickness / 2 for i in range(3)]
    return obj(name, [comp("BoxCollider", size=list(size)), comp("MeshRenderer", shape=0, size=list(size), color=color)],
               position=[round(v, 3) for v in centre], rotation=[round(-math.degrees(pitch), 2), round(yaw, 2), 0],
               tag=world_map.FINISH)


def _along(p, yaw, pitch, d):
    y = math.radians(yaw)
    return [p[0] + math.sin(y) * math.cos(pitch) * d, p[1] + math.sin(pitch) * d, p[2] + math.cos(y) * math.cos(pitch) * d]


def bumps(m):
    """Logs half sunk across the track: none on mission 1, standing up to 10 cm on mission 40."""
    height = 0.04 + 0.0015 * m.n
    radius = 0.22
    out = []
    for j, k in enumerate(m.obstacle_spots((m.n + 3) // 5, 0.5)):
        p = m.point(k)
        # Cylinders stand along their local Y: rolled a quarter turn, the log (and its drawing) lies across.
        out.append(obj("Bump %d" % j, [comp("CylinderCollider", radius=radius, height=4.2),
                                      comp("MeshRenderer", shape=1, size=[radius * 2, 4.2, radius * 2],
                                           color=[0.45, 0.3, 0.17, 1])],
                       position=[p[0], round(p[1] + height - radius, 3), p[2]], rotation=[0, round(m.heading(k), 2), 90],
                       tag=world_map.FINISH))
    return out


def ramps(m):
    """Humps of two wedges and a short top, from mission 12 on, higher as the missions go on."""
    height = 0.1 + 0.002 * m.n
    wedge = 4.0
    top = 1.5
    out = []
    for j, k in enumerate(m.obstacle_spots(max(0, (m.n - 4) // 8), 0.25)):
        yaw, ground = m.heading(k), m.pitch(k)
        slope = math.atan2(height, wedge)
        foot = m.point(k)
        up_mid = _along(foot, yaw, ground + slope, wedge / 2)
        peak = _along(foot, yaw, ground + slope, wedge)
        top_mid = _along(peak, yaw, ground, top / 2)
        top_end = _along(peak, yaw, ground, top)
        down_mid = _along(top_end, yaw, ground - slope, wedge / 2)
        colour = [0.6, 0.45, 0.3, 1]
        length = math.hypot(wedge, height) + 0.05
        out += [_slab("Ramp %d Up" % j, up_mid, yaw, ground + slope, (3.6, 0.4, length), colour),
                _slab("Ramp %d Top" % j, top_mid, yaw, ground, (3.6, 0.4, top + 0.05), colour),
                _slab("Ramp %d Down" % j, down_mid, yaw, ground - slope, (3.6, 0.4, length), colour)]
    return out


MARKER_EVERY = 10  # centreline points (20 m) between the route's chevrons
BEND_EVERY = 5  # and on a sharp bend (10 m)
SHARP_BEND = 20.0  # degrees the route turns over 10 m either side
MARKER_COLOR = [1.0, 0.72, 0.12, 1]


def marker_spots(m):
    """Centreline positions for the chevrons: clear of the start, the finish box and the obstacles
    (a chevron on a ramp would float above its slope), closer together on sharp bends."""
    last = len(m.indices) - 1
    # What each obstacle covers, in centreline points: a log its own point, a ramp its ~10 m.
    covered = sorted([(s - 1, s + 1) for s in m.obstacle_spots((m.n + 3) // 5, 0.5)] +
                     [(s - 2, s + 6) for s in m.obstacle_spots(max(0, (m.n - 4) // 8), 0.25)])
    spots, k = [], 5
    while k < last - 5:
        turn = abs((m.heading(min(last, k + 5)) - m.heading(max(0, k - 5)) + 180) % 360 - 180)
        for lo, hi in covered:
            if lo <= k <= hi:  # just before the obstacle, or else just past it
                k = lo - 1 if lo - 1 > (spots[-1] if spots else 0) + 2 else hi + 1
        spots.append(k)
        k += BEND_EVERY if turn > SHARP_BEND else MARKER_EVERY
    if spots and last - 6 - spots[-1] >= BEND_EVERY:  # one more as the finish comes up
        spots.append(last - 6)
    return spots


def route_markers(m):
    """Glowing chevrons lying just above the track and pointing the way: the route as the rider
    sees it, by day and by night. Only looks: no collider, so the ride is the same without them."""
    arm, spread, lift = 2.2, 40.0, 0.15
    out = []
    for j, k in enumerate(marker_spots(m)):
        tip, yaw, pitch = m.point(k), m.heading(k), m.pitch(k)
        arms = []
        for side in (-1, 1):
            a = math.radians(yaw + side * spread)
            centre = [tip[0] - math.sin(a) * arm / 2, tip[1] + lift, tip[2] - math.cos(a) * arm / 2]
            arms.append(obj("Arm %d" % (side + 1 >> 1), [comp("MeshRenderer", shape=0, size=[0.45, 0.05, arm],
                                                              color=MARKER_COLOR, roughness=0.6, emissive=0.85)],
                            position=[round(v, 3) for v in centre],
                            rotation=[round(-math.degrees(pitch), 2), round(yaw + side * spread, 2), 0]))
        out.append(obj("Chevron %d" % j, children=arms))
    return obj("Route Markers", children=out)


def mission_resource(m):
    """"LevelMode/Level_n": the route's waypoints, the chevrons that mark it and the mission's own obstacles."""
    route = obj("Route", [comp("Route")], [obj(str(i), position=p) for i, p in enumerate(m.waypoints())])
    return obj("Level_%d" % m.n, children=[route, route_markers(m)] + bumps(m) + ramps(m))


_MISSIONS = None


def all_missions():
    global _MISSIONS
    if _MISSIONS is None:
        w = world_map.world()
        _MISSIONS = [Mission(w, n) for n in range(1, MISSIONS + 1)]
    return _MISSIONS
