"""Traffic templates: cars and pedestrians built from primitives, spawned by the traffic package.

Every template has a kinematic body (it pushes the bike, is never pushed), a TrafficAgent that
moves it along its path, and a look-ahead trigger (AITrigger) that makes it stop for the bike,
other traffic and pedestrians. Cars also carry DestroyGameObject, which removes them once far
and out of sight (they are counted out of the controller and respawn near the player);
pedestrians stay on their footpaths for the whole mission, since nothing counts them out.
"""

from ui import obj, comp

# name, body colour, body size (w, h, l), cabin size, cruise speed m/s
CARS = [
    ("Car_0", [0.78, 0.12, 0.1, 1], (1.8, 0.7, 4.2), (1.6, 0.6, 2.2), 11.0),
    ("Car_1", [0.15, 0.35, 0.75, 1], (1.8, 0.7, 4.4), (1.6, 0.6, 2.4), 12.0),
    ("Car_2", [0.9, 0.9, 0.86, 1], (1.9, 0.8, 4.8), (1.7, 0.7, 1.6), 9.5),
    ("Pickup_0", [0.3, 0.5, 0.25, 1], (2.0, 0.8, 5.2), (1.8, 0.7, 1.8), 10.0),
]
# name, shirt colour, trousers colour, walking speed m/s
WALKERS = [
    ("Walker_0", [0.85, 0.55, 0.15, 1], [0.2, 0.2, 0.35, 1], 1.3),
    ("Walker_1", [0.3, 0.65, 0.8, 1], [0.3, 0.25, 0.2, 1], 1.5),
    ("Walker_2", [0.7, 0.2, 0.45, 1], [0.15, 0.15, 0.15, 1], 1.2),
]
BRAKE = 7.0  # m/s^2 cars brake at
WHEEL = [0.12, 0.12, 0.12, 1]
GLASS = [0.55, 0.7, 0.8, 1]
SKIN = [0.86, 0.68, 0.55, 1]


def mesh(name, shape, size, color, position=(0, 0, 0), rotation=(0, 0, 0), shadow=False):
    return obj(name, [comp("MeshRenderer", shape=shape, size=list(size), color=color, castShadow=shadow)],
               position=list(position), rotation=list(rotation))


def look(size, position):
    """The trigger ahead of an agent: what enters it makes the agent stop. It starts 0.6 m above
    the road, so it does not rub along the ground: a trigger touching the terrain costs a
    contact test against its triangles every step, the most of what traffic costs."""
    return obj("Look", [comp("BoxCollider", size=list(size), isTrigger=True), comp("AITrigger")],
               position=list(position))


def car(name, colour, body, cabin, speed):
    w, h, l = body
    clearance = 0.35
    wheels = [mesh("Wheel %d" % i, 1, (0.64, 0.28, 0.64), WHEEL,
                   (sx * (w / 2 - 0.08), 0.32, sz * (l / 2 - 0.8)), (0, 0, 90))
              for i, (sx, sz) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)])]
    cabin_z = -l * 0.08
    parts = [mesh("Cabin", 0, cabin, GLASS, (0, clearance + h + cabin[1] / 2, cabin_z))] + wheels
    # Long enough to stop in from cruise speed at its brake deceleration, with a metre and a half
    # to spare: what appears at its far end (a rig crossing) is not hit.
    reach = round(max(8.0, speed * speed / (2 * BRAKE) + 1.5), 2)
    trigger = look((w, 1.0, reach), (0, 1.1, round(l / 2 + 0.2 + reach / 2, 3)))
    height = clearance + h + cabin[1]
    # The body's mesh is on the car's own object, over its collider: an object with a collider and
    # no mesh would be drawn as a plain stand-in box.
    return obj(name, [
        comp("MeshRenderer", shape=0, size=list(body), center=[0, clearance + h / 2, 0], color=colour,
             castShadow=True),
        comp("Rigidbody", mass=1200, isKinematic=True, useGravity=False),
        comp("BoxCollider", size=[w, height - 0.15, l], center=[0, 0.15 + (height - 0.15) / 2, 0]),
        comp("TrafficAgent", cruiseSpeed=speed, acceleration=2.5, brakeDeceleration=BRAKE),
        comp("DestroyGameObject", myBody=name, vehicle=True),
    ], parts + [trigger], tag="Vehicle")


def walker(name, shirt, trousers, speed):
    parts = [mesh("Legs", 3, (0.32, 0.9, 0.32), trousers, (0, 0.45, 0)),
             mesh("Head", 2, (0.24, 0.24, 0.24), SKIN, (0, 1.66, 0))]
    trigger = look((0.8, 1.0, 1.6), (0, 1.1, 1.2))
    return obj(name, [
        comp("MeshRenderer", shape=3, size=[0.42, 0.75, 0.42], center=[0, 1.15, 0], color=shirt, castShadow=True),
        comp("Rigidbody", mass=70, isKinematic=True, useGravity=False),
        comp("CapsuleCollider", radius=0.25, height=1.8, center=[0, 0.9, 0]),
        comp("TrafficAgent", cruiseSpeed=speed, acceleration=1.5, brakeDeceleration=4.0, patience=3.0),
    ], parts + [trigger], tag="Human")


def vehicle_templates():
    return ["Traffic/" + c[0] for c in CARS]


def human_templates():
    return ["Traffic/" + w[0] for w in WALKERS]


def files():
    return ([("resources/Traffic/%s.json" % c[0], car(*c)) for c in CARS] +
            [("resources/Traffic/%s.json" % w[0], walker(*w)) for w in WALKERS])
