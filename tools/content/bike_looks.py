"""What each of the four quad bikes looks like: a shape of its own, not only a paint.

Only meshes: the bike's collider, mass and wheels stay in bikes.py, so a look never changes
the ride. Every bike keeps the seat where the rider sits (rider.SEAT) and its headlamps where
the headlights shine from; around them:
  0  the starter: small and round, bulbous fenders, a little basket up front
  1  the farm bike: long flat fenders, tube racks front and back, a toolbox on the back
  2  the sport bike: low and slim, a pointed nose, swept fenders, a tail cowl, no racks
  3  the big 4x4: tall, wide square fenders with skirts, a bull bar, a trunk, a snorkel
Positions are in the bike's space (X right, Y up, Z forward), s its scale.
"""

from ui import obj, comp

DARK = [0.12, 0.12, 0.13, 1]
METAL = [0.35, 0.36, 0.38, 1]
CHROME = [0.7, 0.72, 0.75, 1]


def part(name, shape, size, position, color, rotation=None, **extra):
    node = obj(name, [comp("MeshRenderer", shape=shape, size=[round(v, 3) for v in size], color=color, **extra)],
               position=[round(v, 3) for v in position])
    if rotation:
        node["rotation"] = rotation
    return node


def _pair(name, shape, size, x, y, z, color, rotation=None, **extra):
    """A part and its mirror image across the bike's middle."""
    return [part(name + side, shape, size, (sx * x, y, z), color, rotation, **extra)
            for side, sx in ((" L", -1), (" R", 1))]


def _rack(name, width, length, y, z, color):
    """A tube rack: two side rails and three cross bars."""
    rails = _pair(name + " Rail", 0, (0.04, 0.04, length), width / 2, y, z, color)
    bars = [part("%s Bar %d" % (name, k), 0, (width, 0.04, 0.04), (0, y, z + (k - 1) * length / 2), color)
            for k in range(3)]
    return rails + bars


def starter(s, paint):
    return {
        "body": ((0.74 * s, 0.34, 1.3 * s), (0, 0.64, 0)),
        "parts": [
            # Round pods over the wheels: cylinders along the axles.
            part("Fender F", 1, (0.56 * s, 1.1 * s, 0.56 * s), (0, 0.7, 0.62 * s), paint, [0, 0, 90], roughness=0.3),
            part("Fender R", 1, (0.56 * s, 1.1 * s, 0.56 * s), (0, 0.7, -0.62 * s), paint, [0, 0, 90],
                 roughness=0.3),
            part("Nose", 2, (0.5 * s, 0.5 * s, 0.5 * s), (0, 0.76, 0.5 * s), paint, roughness=0.3),
            part("Seat", 3, (0.36, 0.7 * s, 0.36), (0, 0.88, -0.1 * s), DARK, [90, 0, 0]),
            part("Basket", 0, (0.5 * s, 0.16, 0.3 * s), (0, 0.98, 0.7 * s), METAL, roughness=0.5),
        ]}


def farm(s, paint):
    return {
        "body": ((0.82 * s, 0.38, 1.5 * s), (0, 0.64, 0)),
        "parts": [
            part("Fender F", 0, (1.24 * s, 0.06, 0.62 * s), (0, 0.8, 0.64 * s), paint, roughness=0.5),
            part("Fender R", 0, (1.24 * s, 0.06, 0.62 * s), (0, 0.8, -0.64 * s), paint, roughness=0.5),
            part("Seat", 0, (0.42, 0.14, 0.72 * s), (0, 0.9, -0.1 * s), DARK),
            part("Toolbox", 0, (0.6 * s, 0.26, 0.34 * s), (0, 1.04, -0.66 * s), DARK, roughness=0.6),
        ] + _rack("Front Rack", 1.0 * s, 0.5 * s, 0.9, 0.66 * s, METAL) +
            _rack("Rear Rack", 1.0 * s, 0.56 * s, 0.88, -0.64 * s, METAL)}


def sport(s, paint):
    return {
        "body": ((0.62 * s, 0.28, 1.6 * s), (0, 0.6, 0)),
        "parts": [
            # Narrow wings swept up at the back, over each wheel.
            *_pair("Fender F", 0, (0.34 * s, 0.05, 0.56 * s), 0.45 * s, 0.76, 0.64 * s, paint, [-12, 0, 0],
                   roughness=0.2),
            *_pair("Fender R", 0, (0.34 * s, 0.05, 0.56 * s), 0.45 * s, 0.78, -0.64 * s, paint, [12, 0, 0],
                   roughness=0.2),
            part("Nose", 0, (0.4 * s, 0.2, 0.5 * s), (0, 0.76, 0.78 * s), paint, [-18, 0, 0], roughness=0.2),
            part("Seat", 0, (0.34, 0.12, 0.8 * s), (0, 0.88, -0.12 * s), DARK),
            part("Tail", 0, (0.5 * s, 0.16, 0.34 * s), (0, 0.9, -0.66 * s), paint, [14, 0, 0], roughness=0.2),
            part("Number Plate", 0, (0.34 * s, 0.26, 0.03), (0, 0.92, 0.86 * s), [0.95, 0.95, 0.95, 1],
                 [-20, 0, 0]),
        ]}


def big(s, paint):
    return {
        "body": ((0.92 * s, 0.48, 1.62 * s), (0, 0.66, 0)),
        "parts": [
            part("Fender F", 0, (1.36 * s, 0.1, 0.66 * s), (0, 0.86, 0.64 * s), paint, roughness=0.5),
            part("Fender R", 0, (1.36 * s, 0.1, 0.66 * s), (0, 0.86, -0.64 * s), paint, roughness=0.5),
            *_pair("Skirt", 0, (0.04, 0.22, 1.9 * s), 0.68 * s, 0.76, 0, paint, roughness=0.5),
            part("Seat", 0, (0.46, 0.16, 0.74 * s), (0, 0.92, -0.1 * s), DARK),
            part("Trunk", 0, (0.76 * s, 0.4, 0.42 * s), (0, 1.1, -0.7 * s), DARK, roughness=0.6),
            part("Bull Bar", 1, (0.07, 0.9 * s, 0.07), (0, 0.62, 1.02 * s), CHROME, [0, 0, 90], roughness=0.15),
            *_pair("Bull Bar Post", 1, (0.07, 0.4, 0.07), 0.3 * s, 0.64, 0.98 * s, CHROME, roughness=0.15),
            part("Snorkel", 1, (0.08, 0.7, 0.08), (0.5 * s, 1.15, 0.2 * s), DARK),
        ]}


STYLES = [starter, farm, sport, big]


def looks(i, s, paint):
    """The bike's own shape: {"body": (size, centre) of the mesh on the bike, "parts": children}."""
    return STYLES[i](s, paint)
