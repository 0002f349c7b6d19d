"""The four quad bikes ("QuadBikes/QuadBike_n"): their tuning, their looks, and the garage's stat
bars, which are worked out from the tuning so the bars tell the truth about each bike.

Bike 0 is the small, gentle starter; each later one is bigger, heavier, stronger and faster, and
steers and grips better. All tow the same trailer ("QuadBikes/Trailer").
"""

import math

from ui import obj, comp
import bike_looks
import rider

BIKES = [
    {"price": 0, "color": (0.95, 0.45, 0.15, 1), "scale": 1.0, "mass": 320, "engineForce": 330, "brakeForce": 800,
     "topSpeedKmh": 50, "maxSteerAngle": 26, "steerSpeed": 45, "frictionSlip": 1.1, "wheelRadius": 0.3},
    {"price": 3000, "color": (0.2, 0.6, 0.3, 1), "scale": 1.04, "mass": 345, "engineForce": 390, "brakeForce": 900,
     "topSpeedKmh": 58, "maxSteerAngle": 29, "steerSpeed": 50, "frictionSlip": 1.4, "wheelRadius": 0.31},
    {"price": 8000, "color": (0.25, 0.45, 0.9, 1), "scale": 1.08, "mass": 360, "engineForce": 440, "brakeForce": 1000,
     "topSpeedKmh": 66, "maxSteerAngle": 32, "steerSpeed": 55, "frictionSlip": 1.7, "wheelRadius": 0.32},
    {"price": 15000, "color": (0.8, 0.15, 0.2, 1), "scale": 1.12, "mass": 385, "engineForce": 500, "brakeForce": 1100,
     "topSpeedKmh": 75, "maxSteerAngle": 35, "steerSpeed": 60, "frictionSlip": 2.0, "wheelRadius": 0.33},
]

# The share of the lock left at top speed: a tap on a key at speed must not throw the cargo.
HIGH_SPEED_STEERING = 0.12
TRAILER_MASS = 90
TYPICAL_CARGO = 60  # kg: what the acceleration bar assumes is on the trailer


def stats(b):
    """Garage bars, 0..1, from the tuning: top speed, pull per tonne, steering, tyre grip."""
    pull = b["engineForce"] * 4 / (b["mass"] + TRAILER_MASS + TYPICAL_CARGO)  # m/s^2 at full throttle
    return {"topSpeed": round(b["topSpeedKmh"] / 80.0, 3), "acceleration": round(pull / 6.0, 3),
            "handling": round(0.6 * b["maxSteerAngle"] / 40.0 + 0.4 * b["steerSpeed"] / 120.0, 3),
            "grip": round(b["frictionSlip"] / 2.0, 3)}


def garage(b):
    """What the menu's garage needs of a bike: price, colour and the four bars."""
    return dict(price=b["price"], color=b["color"], **stats(b))


def _wheels(name, b):
    s, r = b["scale"], b["wheelRadius"]
    x, z = round(0.5 * s, 3), round(0.62 * s, 3)
    out = []
    for label, wx, wz in (("FL", -x, z), ("FR", x, z), ("RL", -x, -z), ("RR", x, -z)):
        out.append({"position": [wx, round(0.18 + r, 3), wz], "radius": r, "steered": wz > 0, "driven": True,
                    "handbrake": wz < 0, "visual": "%s/Wheel%s" % (name, label)})
    return out


def _body(i):
    """The painted body over the chassis collider (on the bike's own object, so no stand-in)."""
    b = BIKES[i]
    size, centre = bike_looks.looks(i, b["scale"], list(b["color"]))["body"]
    return comp("MeshRenderer", shape=0, size=[round(v, 3) for v in size], center=list(centre),
                color=list(b["color"]), roughness=0.4, castShadow=True)


def _looks(i):
    """The bike's own fenders, seat and racks, and the lamp."""
    b = BIKES[i]
    s = b["scale"]
    return bike_looks.looks(i, s, list(b["color"]))["parts"] + [
        bike_looks.part("Lamp", 2, (0.16, 0.16, 0.16), (0, 0.78, 0.78 * s), [1, 0.95, 0.75, 1], roughness=0)]


# Tyres: dark, matte, TYRE_WIDTH wide; the vehicle turns the wheel objects, so a cylinder laid
# along the axle (rolled 90 degrees) on each one rolls and steers with it.
TYRE = [0.09, 0.09, 0.1, 1]
TYRE_WIDTH = 0.24


def wheel(name, position, radius):
    return obj(name, [comp("MeshRenderer", shape=1, size=[radius * 2, TYRE_WIDTH, radius * 2], color=TYRE,
                           roughness=0.9)], position=position, rotation=[0, 0, 90])


# The headlights light the track about HEADLIGHT_REACH metres ahead: the light fades to nothing
# at its range, and the ground takes it at a grazing angle, so the range is twice the reach and
# the lamps are bright enough near the bike to blaze rather than glow.
HEADLIGHT_REACH = 30
HEADLIGHT = {"color": [1, 0.95, 0.8, 1], "intensity": 4, "range": 2 * HEADLIGHT_REACH, "spotAngle": 70}


def _headlights():
    """Two lamps ahead of the handlebars, wide and tipped a little down at the road; lit at night."""
    dip = round(math.degrees(math.atan(0.05)), 3)
    return [obj("Headlight " + side, [comp("Light", lightType=1, lamp=True, bulbSize=0.14, **HEADLIGHT)],
                position=[x, 0.8, 0.92], rotation=[dip, 0, 0]) for side, x in (("L", -0.28), ("R", 0.28))]


def _trailer_lamp(s):
    """A work lamp on a mast behind the seat, shining back and down on the trailer's bed, so the
    load (and a load that shifts) shows at night; a lamp, so it is lit only then."""
    top, back, bed = 1.6, -0.85 * s, -1.95 * s
    pitch = round(math.degrees(math.atan2(top - 0.75, back - bed)), 2)
    return [bike_looks.part("Lamp Mast", 1, (0.04, top - 0.9, 0.04), (0, (top + 0.9) / 2, back), [0.1, 0.1, 0.1, 1]),
            obj("Trailer Lamp", [comp("Light", lightType=1, color=[1, 0.93, 0.8, 1], intensity=2.5, range=6,
                                      spotAngle=110, lamp=True, bulbSize=0.1)],
                position=[0, top, round(back, 3)], rotation=[pitch, 180, 0])]


def bike_prefab(i):
    """"QuadBikes/QuadBike_i": body, controller, wheel points, handlebars and the trailer."""
    b = BIKES[i]
    name = "QuadBike_%d" % i
    s, r = b["scale"], b["wheelRadius"]
    controller = comp(
        "VehicleController", engineForce=b["engineForce"], reverseForce=300, topSpeedKmh=b["topSpeedKmh"],
        topSpeedFade=0.15, reverseSpeedKmh=15, throttleRate=1.5, brakeForce=b["brakeForce"], handbrakeForce=2500,
        rollingResistance=40, holdSpeedKmh=1, limitBrakeRamp=10, maxSteerAngle=b["maxSteerAngle"],
        steerSpeed=b["steerSpeed"], highSpeedSteering=HIGH_SPEED_STEERING,
        suspension={"restLength": 0.25, "maxTravel": 0.25, "stiffness": 35, "dampingCompression": 2.5,
                    "dampingRelaxation": 3.5, "frictionSlip": b["frictionSlip"], "rollInfluence": 0.15},
        wheels=_wheels(name, b), steeringWheel=name + "/Handlebars", trailer=name + "/Trailer")
    wheel_points = [wheel("Wheel" + w["visual"][-2:], [w["position"][0], r, w["position"][2]], r)
                    for w in controller["wheels"]]
    children = ([bike_looks.part("Handlebars", 0, (0.7 * s, 0.05, 0.05), (0, 0.98, 0.45 * s), [0.1, 0.1, 0.1, 1])] +
                wheel_points + _looks(i) + _headlights() + _trailer_lamp(s) + rider.bike_children() +
                [{"prefab": "QuadBikes/Trailer", "name": "Trailer", "position": [0, 0, round(-1.95 * s, 3)]}])
    return obj(name, [
        comp("BoxCollider", size=[round(0.9 * s, 3), 0.45, round(1.7 * s, 3)], center=[0, 0.62, 0]),
        comp("Rigidbody", mass=b["mass"], drag=0.05, angularDrag=0.3, canSleep=False, automaticCenterOfMass=False,
             centerOfMass=[0, 0.45, 0.05]),
        _body(i), controller, comp("KeyboardInput"), comp("GamepadInput"),
        # Bigger bikes have deeper idles and rev higher.
        comp("AudioSource", clip="Sounds/Engine", loop=True),
        comp("EngineSound", idlePitch=round(0.9 - 0.05 * i, 2), topPitch=round(2.0 + 0.1 * i, 2)),
    ], children, tag="Player")


def files():
    return [("resources/QuadBikes/QuadBike_%d.json" % i, bike_prefab(i)) for i in range(len(BIKES))]
