"""The cargo of each mission ("LevelItems/Level n Items"): more, heavier and taller as it goes on.

The trailer's bed is 1.0 m wide (X) and 1.3 m long (Z, front rail at +0.65, open at the back),
its floor TRAILER_FLOOR above the trailer's origin. Loads stay at or under about 130 kg so the
trailer and its cargo weigh less than the bike.
"""

from ui import obj, comp

TRAILER_FLOOR = 0.5

# Kind: collider (box size, or cylinder radius and height standing up), mass, friction, colour.
KINDS = {
    "Box": {"size": [0.4, 0.4, 0.4], "mass": 12, "friction": 0.6, "color": [0.78, 0.56, 0.3, 1]},
    "Crate": {"size": [0.48, 0.4, 0.48], "mass": 18, "friction": 0.8, "color": [0.6, 0.42, 0.2, 1]},
    "Hay": {"size": [0.9, 0.38, 0.44], "mass": 14, "friction": 0.8, "color": [0.88, 0.76, 0.38, 1]},
    "Barrel": {"radius": 0.21, "height": 0.48, "mass": 22, "friction": 0.65, "color": [0.2, 0.35, 0.6, 1]},
    "Gas": {"radius": 0.15, "height": 0.44, "mass": 10, "friction": 0.5, "color": [0.85, 0.2, 0.15, 1]},
}

# Loads, by the first mission that uses them: (kind, x, z, layer) with layer 1 on top of layer 0.
LOADS = [
    (1, [("Box", 0, 0.2, 0)]),
    (2, [("Box", -0.23, 0.2, 0), ("Box", 0.23, 0.2, 0)]),
    (4, [("Box", -0.23, 0.2, 0), ("Box", 0.23, 0.2, 0), ("Box", 0, -0.25, 0)]),
    (7, [("Box", -0.23, 0.2, 0), ("Box", 0.23, 0.2, 0), ("Box", -0.23, -0.25, 0), ("Box", 0.23, -0.25, 0)]),
    (9, [("Crate", -0.25, 0.15, 0), ("Crate", 0.25, 0.15, 0), ("Box", 0, -0.35, 0)]),
    (13, [("Crate", -0.25, 0.15, 0), ("Crate", 0.25, 0.15, 0), ("Box", -0.23, -0.38, 0), ("Box", 0.23, -0.38, 0)]),
    (17, [("Barrel", -0.22, 0.38, 0), ("Barrel", 0.22, 0.38, 0), ("Box", -0.23, -0.1, 0), ("Box", 0.23, -0.1, 0)]),
    (21, [("Barrel", -0.22, 0.38, 0), ("Barrel", 0.22, 0.38, 0), ("Barrel", -0.22, -0.05, 0),
          ("Barrel", 0.22, -0.05, 0)]),
    (25, [("Hay", 0, 0.41, 0), ("Hay", 0, -0.05, 0)]),
    (29, [("Gas", -0.31, 0.48, 0), ("Gas", 0, 0.48, 0), ("Gas", 0.31, 0.48, 0), ("Hay", 0, 0.08, 0),
          ("Hay", 0, -0.38, 0)]),
    (33, [("Gas", -0.31, 0.48, 0), ("Gas", 0, 0.48, 0), ("Gas", 0.31, 0.48, 0), ("Crate", -0.25, -0.05, 0),
          ("Crate", 0.25, -0.05, 0)]),
    (37, [("Gas", -0.31, 0.49, 0), ("Gas", 0, 0.49, 0), ("Gas", 0.31, 0.49, 0), ("Gas", -0.17, 0.19, 0),
          ("Gas", 0.17, 0.19, 0), ("Crate", -0.25, -0.22, 0), ("Crate", 0.25, -0.22, 0)]),
]


def load_for(n):
    return [load for first, load in LOADS if first <= n][-1]


def height(kind):
    k = KINDS[kind]
    return k["height"] if "height" in k else k["size"][1]


def item(name, kind, x, y, z):
    k = KINDS[kind]
    if "radius" in k:
        shape = comp("CylinderCollider", radius=k["radius"], height=k["height"], friction=k["friction"])
        look = comp("MeshRenderer", shape=1, size=[k["radius"] * 2, k["height"], k["radius"] * 2], color=k["color"],
                    roughness=0.4, castShadow=True)
    else:
        shape = comp("BoxCollider", size=k["size"], friction=k["friction"])
        look = comp("MeshRenderer", shape=0, size=k["size"], color=k["color"], castShadow=True)
    thump = [comp("AudioSource", clip="Sounds/Thump", playOnAwake=False), comp("CargoThump")]
    return obj(name, [comp("Rigidbody", mass=k["mass"]), shape, look, comp("Cargo"), comp("ItemCollision")] + thump,
               position=[x, y, z])


def cargo_resource(n):
    load = load_for(n)
    items = []
    for i, (kind, x, z, layer) in enumerate(load):
        y = height(kind) / 2 + 0.005 * (layer + 1)
        for under in range(layer):
            y += max([height(k) for k, bx, bz, bl in load if bl == under and abs(bx - x) < 0.3 and abs(bz - z) < 0.3])
        items.append(item("%s %d" % (kind, i), kind, x, round(y, 3), z))
    return obj("Level %d Items" % n, children=items, position=[0, TRAILER_FLOOR, 0])
