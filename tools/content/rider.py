"""The rider: a humanoid of capsules and boxes seated on a quad bike, and the bike's IK rig.

"QuadBikes/Rider" is the character: an Animator over its four limbs, DriverPoseControl, and per
bone a kinematic body with a trigger collider (solid and simulated once it is a ragdoll), a joint
to its parent bone and a mesh. "QuadBikes/DriverIK" is the rig a bike carries for it: hand
targets on the grips, foot targets on the pegs and elbow and knee hints. A bike nests both as
direct children of its root (bike_children()).

Places are worked out in the rider's own space (origin on the seat, Y up, Z forward) and
written relative to each bone's parent. Every limb bone's local Y points along the bone.
"""

import math

from ui import obj, comp

# Where the rider's origin sits on the bike (bike root space): on the seat, 1.5 cm above the
# chassis so the ragdoll starts clear of it.
SEAT = (0.0, 0.86, -0.15)

# Joints in rider space, left side (x < 0); the right side mirrors it. Elbows and knees are
# placed from the bone lengths, bent toward their hints.
HIPS = (0.0, 0.12, 0.0)
SPINE = (0.0, 0.24, 0.0)
NECK = (0.0, 0.6, 0.27)
SHOULDER = (-0.18, 0.55, 0.26)
WRIST = (-0.3, 0.17, 0.56)  # on the grip
HIP = (-0.1, 0.1, 0.0)
ANKLE = (-0.56, -0.36, 0.12)  # on the peg
ARM = (0.3, 0.33)  # upper and lower arm, metres: the far grip stays in reach at full lock
LEG = (0.53, 0.53)
ELBOW_HINT = (-0.36, 0.2, 0.25)  # out and down from the elbow
KNEE_HINT = (-0.75, 0.2, 0.5)  # out and forward from the knee

JACKET = [0.14, 0.32, 0.62, 1]
TROUSERS = [0.2, 0.21, 0.24, 1]
HELMET = [0.92, 0.92, 0.94, 1]
GLOVES = [0.07, 0.07, 0.08, 1]

# Degrees either way about the joint's X (pitch), Y (yaw) and Z (roll), from the seated pose.
SPINE_LIMIT = (25, 25, 20)
NECK_LIMIT = (40, 50, 30)
SHOULDER_LIMIT = (70, 70, 50)
ELBOW_LIMIT = (70, 20, 20)
HIP_LIMIT = (60, 50, 30)
KNEE_LIMIT = (70, 15, 15)


# Rotations as quaternions (x, y, z, w), with the engine's Euler order (Z, then X, then Y).
def angle_axis(degrees, axis):
    half = math.radians(degrees) / 2
    s = math.sin(half)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(half))


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def qinv(q):
    return (-q[0], -q[1], -q[2], q[3])


def rotate(q, v):
    x, y, z, _ = qmul(qmul(q, (v[0], v[1], v[2], 0.0)), qinv(q))
    return (x, y, z)


def euler(q):
    """Euler degrees of q, as Quaternion::EulerAngles reads them back."""
    x, y, z, w = q
    pitch = math.asin(max(-1.0, min(1.0, 2 * (w * x - y * z))))
    yaw = math.atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y))
    roll = math.atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z))
    return [round(math.degrees(a), 3) + 0.0 for a in (pitch, yaw, roll)]


def along(start, end):
    """The rotation that turns local Y from start toward end, without roll."""
    d = [e - s for s, e in zip(start, end)]
    flat = math.hypot(d[0], d[2])
    pitch = math.degrees(math.atan2(flat, d[1]))
    yaw = math.degrees(math.atan2(d[0], d[2])) if flat > 1e-9 else 0.0
    return qmul(angle_axis(yaw, (0, 1, 0)), angle_axis(pitch, (1, 0, 0)))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def bent_joint(start, end, upper, lower, toward):
    """Where an elbow or knee goes between start and end for bones of these lengths, on the side
    of `toward`."""
    axis = sub(end, start)
    reach = math.hypot(*axis)
    axis = tuple(c / reach for c in axis)
    side = sub(toward, start)
    side = sub(side, tuple(a * sum(x * y for x, y in zip(side, axis)) for a in axis))
    side_length = math.hypot(*side)
    side = tuple(c / side_length for c in side)
    along_axis = (upper * upper + reach * reach - lower * lower) / (2 * reach)
    across = math.sqrt(upper * upper - along_axis * along_axis)
    return tuple(s0 + a * along_axis + b * across for s0, a, b in zip(start, axis, side))


def length(a, b):
    return math.dist(a, b)


def mirror(p):
    return (-p[0], p[1], p[2])


def rounded(v):
    return [round(c, 4) + 0.0 for c in v]


IDENTITY = (0.0, 0.0, 0.0, 1.0)


class Bone:
    """A bone at `joint` (rider space) turned by `rotation` (rider space), under `parent`."""

    def __init__(self, name, joint, rotation, parent=None, components=()):
        self.name, self.joint, self.rotation, self.parent = name, joint, rotation, parent
        self.components = list(components)
        self.children = []
        if parent:
            parent.children.append(self)

    def path(self):
        return (self.parent.path() if self.parent else "Rider") + "/" + self.name

    def node(self):
        if self.parent:
            local_position = rotate(qinv(self.parent.rotation), sub(self.joint, self.parent.joint))
            local_rotation = qmul(qinv(self.parent.rotation), self.rotation)
        else:
            local_position, local_rotation = self.joint, self.rotation
        return obj(self.name, self.components, [c.node() for c in self.children],
                   position=rounded(local_position), rotation=euler(local_rotation))


def body(mass):
    return comp("Rigidbody", mass=mass, isKinematic=True, angularDrag=0.5, continuousCollision=True)


def joint(parent, limit):
    return comp("ConfigurableJoint", connectedBody=parent.path(), angularLimitLow=[-a for a in limit],
                angularLimitHigh=list(limit))


def capsule(radius, height, color, center_y=None):
    """A capsule along local Y from the joint (or centred on center_y): trigger, and its mesh."""
    centre = [0, round(height / 2 if center_y is None else center_y, 4), 0]
    return [comp("CapsuleCollider", radius=radius, height=round(height, 4), direction=1, center=centre,
                 isTrigger=True, friction=0.8),
            comp("MeshRenderer", shape=3, size=[radius * 2, round(height, 4), radius * 2], center=centre,
                 color=color)]


def limb(side, parent, names, joints, radii, masses, limits, colors, end_size):
    """Upper bone, lower bone and end (hand or foot) of one arm or leg."""
    top, middle, tip = joints
    upper = Bone(side + names[0], top, along(top, middle), parent,
                 [body(masses[0]), joint(parent, limits[0])] +
                 capsule(radii[0], length(top, middle), colors[0]))
    lower = Bone(side + names[1], middle, along(middle, tip), upper,
                 [body(masses[1]), joint(upper, limits[1])] +
                 capsule(radii[1], length(middle, tip), colors[1]))
    # The end takes its target's rotation, which the rig gives as the bike's own: flat, facing
    # forward. It has no collider of its own (the lower bone's body carries it).
    end = Bone(side + names[2], tip, IDENTITY, lower,
               [comp("MeshRenderer", shape=0, size=list(end_size), center=[0, 0, round(end_size[2] / 3, 4)],
                     color=GLOVES)])
    return upper, lower, end


def skeleton():
    hips = Bone("Hips", HIPS, IDENTITY, None, [
        body(12),
        comp("BoxCollider", size=[0.32, 0.2, 0.24], isTrigger=True, friction=0.8),
        comp("MeshRenderer", shape=0, size=[0.32, 0.2, 0.24], color=TROUSERS)])
    chest_length = length(SPINE, NECK)
    chest = Bone("Chest", SPINE, along(SPINE, NECK), hips, [
        body(22), joint(hips, SPINE_LIMIT),
        comp("BoxCollider", size=[0.3, round(chest_length, 4), 0.2],
             center=[0, round(chest_length / 2, 4), 0],
             isTrigger=True, friction=0.8),
        comp("MeshRenderer", shape=0, size=[0.3, round(chest_length, 4), 0.2],
             center=[0, round(chest_length / 2, 4), 0], color=JACKET)])
    Bone("Head", NECK, along(NECK, (NECK[0], NECK[1] + 1, NECK[2] + 0.15)), chest, [
        body(5), joint(chest, NECK_LIMIT),
        comp("SphereCollider", radius=0.11, center=[0, 0.13, 0], isTrigger=True, friction=0.8),
        comp("MeshRenderer", shape=2, size=[0.24, 0.24, 0.24], center=[0, 0.13, 0], color=HELMET)])
    limbs = {}
    elbow = bent_joint(SHOULDER, WRIST, ARM[0], ARM[1], ELBOW_HINT)
    knee = bent_joint(HIP, ANKLE, LEG[0], LEG[1], KNEE_HINT)
    for side, flip in (("Left", lambda p: p), ("Right", mirror)):
        limbs[side + "Arm"] = limb(side, chest, ("UpperArm", "LowerArm", "Hand"),
                                   (flip(SHOULDER), flip(elbow), flip(WRIST)), (0.05, 0.045), (2.5, 2),
                                   (SHOULDER_LIMIT, ELBOW_LIMIT), (JACKET, JACKET), (0.08, 0.05, 0.14))
        limbs[side + "Leg"] = limb(side, hips, ("UpperLeg", "LowerLeg", "Foot"),
                                   (flip(HIP), flip(knee), flip(ANKLE)), (0.07, 0.055), (8, 5),
                                   (HIP_LIMIT, KNEE_LIMIT), (TROUSERS, TROUSERS), (0.1, 0.07, 0.22))
    return hips, limbs


def rider_prefab():
    hips, limbs = skeleton()

    def refs(name):
        upper, lower, end = limbs[name]
        return {"upper": upper.path(), "lower": lower.path(), "end": end.path()}
    animator = comp("Animator", leftLeg=refs("LeftLeg"), rightLeg=refs("RightLeg"), leftArm=refs("LeftArm"),
                    rightArm=refs("RightArm"))
    return obj("Rider", [animator, comp("DriverPoseControl")], [hips.node()])


def on_bike(p):
    """A rider-space point in the bike root's space (the rider sits unturned on the seat)."""
    return rounded(c + s for c, s in zip(p, SEAT))


def driver_ik():
    def pivot(name, at):
        # The pivot carries its target on it: what moves it (the bars) moves the target.
        return obj(name + "Pivot", children=[obj(name + "Target")], position=on_bike(at))

    def hint(name, at):
        return obj(name, position=on_bike(at))
    return obj("DriverIK", children=[
        pivot("RightHand", mirror(WRIST)), pivot("LeftHand", WRIST),
        pivot("RightFoot", mirror(ANKLE)), pivot("LeftFoot", ANKLE),
        hint("RightElbow", mirror(ELBOW_HINT)), hint("LeftElbow", ELBOW_HINT),
        hint("LeftKnee", KNEE_HINT), hint("RightKnee", mirror(KNEE_HINT)),
    ])


def bike_children():
    """What a bike's root holds for its rider: the rider on the seat and the IK rig."""
    return [{"prefab": "QuadBikes/Rider", "name": "Rider", "position": list(SEAT)},
            {"prefab": "QuadBikes/DriverIK", "name": "DriverIK"}]


def files():
    return [("resources/QuadBikes/Rider.json", rider_prefab()),
            ("resources/QuadBikes/DriverIK.json", driver_ik())]
