"""The gameplay scenes "Day" and "Night" and the 40 missions' resources.

The missions here are simple but distinct stretches of flat ground: each has its own start,
finish, a few obstacles that grow with the mission number, and more cargo as it goes on. The
world is one large plane of forbidden ground (tag "Finish"): cargo must never touch it.
"""

from ui import obj, comp, rect, stretch, canvas, text, image, button, panel, box, on
import traffic
import visuals
import weather

MISSIONS = 40
WORLD_CORNER = (-400.0, 0.0, -700.0)
WORLD_CELL = 10.0
WORLD_SAMPLES = (81, 151)  # 800 m across the lanes, 1500 m along them
TRAILER_FLOOR = 0.5  # metres above the trailer's origin: where cargo sits


def mission_layout(n):
    """Start (x, z), heading in degrees, route length: missions spread over a grid of lanes."""
    lane = (n - 1) % 8
    row = (n - 1) // 8
    x = lane * 60.0 - 210.0
    z = row * 260.0 - 520.0
    length = 50.0 + 3.0 * n
    return x, z, 0.0, length


def start_of(n):
    x, z, yaw, _ = mission_layout(n)
    return [x, 0.05, z], [0, yaw, 0]


def finish_of(n):
    x, z, yaw, length = mission_layout(n)
    return [x, 0, z + length], [0, yaw, 0]


def static_box(name, position, size, rotation=(0, 0, 0), tag=None):
    extra = {"position": list(position), "rotation": list(rotation)}
    if tag:
        extra["tag"] = tag
    return obj(name, [comp("BoxCollider", size=list(size))], **extra)


def mission_resource(n):
    """Obstacles along mission n's route: low bumps, more and higher as the missions go on."""
    x, z, _, length = mission_layout(n)
    bumps = []
    count = 1 + n // 5
    height = 0.03 + 0.0015 * n
    for i in range(count):
        along = 15.0 + (length - 25.0) * (i + 0.5) / count
        bumps.append(static_box("Bump %d" % i, (x, height / 2, z + along), (4.0, height, 0.6)))
    route = obj("Route", [comp("Route")], [obj(str(i), position=[x, 0, z + length * i / 4.0]) for i in range(5)])
    side = 4.5
    walls = [static_box("Fence L", (x - side, 0.5, z + length / 2), (0.2, 1.0, length + 10)),
             static_box("Fence R", (x + side, 0.5, z + length / 2), (0.2, 1.0, length + 10))]
    return obj("Level_%d" % n, children=[route] + bumps + walls)


def cargo_resource(n):
    """Cargo for mission n: one to six 12 kg boxes side by side on the bed."""
    count = min(6, 1 + (n - 1) // 7)
    items = []
    spots = [(-0.23, 0, 0.0), (0.23, 0, 0.0), (-0.23, 0, 0.42), (0.23, 0, 0.42), (-0.23, 0, -0.42), (0.23, 0, -0.42)]
    for i in range(count):
        sx, sy, sz = spots[i]
        items.append(obj("Box %d" % i, [
            comp("Rigidbody", mass=12),
            comp("BoxCollider", size=[0.4, 0.4, 0.4], friction=0.6),
            comp("Cargo"),
            comp("ItemCollision"),
        ], position=[sx, 0.2 + sy, sz]))
    return obj("Level %d Items" % n, children=items, position=[0, TRAILER_FLOOR, 0])


def positions(name, place):
    return obj(name, children=[obj(str(i), position=place(i + 1)[0], rotation=place(i + 1)[1])
                               for i in range(MISSIONS)])


def hud():
    pedal = lambda name, kind, sprite, anchor, pos, size=(200, 260): obj(name, [
        rect(anchor, None, pos, size), comp("Image", color=[1, 1, 1, 0.85], sprite=sprite),
        comp("PedalButton", pedal=kind), comp("ScaleView")])
    return obj("HUD", [stretch(), comp("ControlPanel", timerText="Canvas/HUD/Timer/Text", vehicleCamera="Camera"),
                       comp("MobileControls", arrows="Canvas/HUD/Arrows", pedals="Canvas/HUD/Pedals",
                            steeringWheel="Canvas/HUD/Wheel", tilt="Canvas/HUD/Tilt")], [
        image("Timer", (0, 0, 0, 0.45), (0.5, 1), (0, -70), (300, 100), sprite="ui/panel", raycast=False,
              children=[text("Text", "00:00", (0.5, 0.5), (0, 0), (300, 100), 64)]),
        button("Pause", "II", "Canvas/HUD", "PauseClick", (1, 1), (-90, -90), (130, 130)),
        button("Camera", "CAM", "Canvas/HUD", "CameraClick", (1, 1), (-240, -90), (130, 130),
               color=(0.2, 0.55, 0.95, 1), font_size=40),
        obj("MiniMap", [rect((0, 1), None, (170, -170), (300, 300)), comp("Image", color=[0, 0, 0, 0.35],
                                                                          raycastTarget=False),
                        comp("MiniMap")]),
        obj("Arrows", [stretch()], [pedal("Left", 2, "ui/left", (0, 0), (150, 170), (220, 220)),
                                    pedal("Right", 3, "ui/right", (0, 0), (400, 170), (220, 220))]),
        obj("Wheel", [rect((0, 0), None, (280, 260), (380, 380)), comp("Image", color=[1, 1, 1, 0.8],
                                                                        sprite="ui/wheel"),
                      comp("SteeringWheelInput")]),
        obj("Tilt", [stretch(), comp("TiltInput")]),
        obj("Pedals", [stretch()], [pedal("Brake", 1, "ui/brake", (1, 0), (-400, 170)),
                                    pedal("Gas", 0, "ui/gas", (1, 0), (-150, 170))]),
    ])


def pause_panel():
    p = "Canvas/PausePanel"
    return panel("PausePanel", p, "PausePanel", [box([
        text("Title", "PAUSED", (0.5, 1), (0, -90), (800, 120), 90),
        button("Resume", "RESUME", p, "ResumeClick", (0.5, 0.5), (0, 120), (480, 120), (0.3, 0.75, 0.3, 1)),
        button("Restart", "RESTART", p, "RestartClick", (0.5, 0.5), (0, -20), (480, 120)),
        button("Home", "HOME", p, "HomeClick", (0.5, 0.5), (0, -160), (480, 120)),
        button("Back", "X", p, "BackClick", (1, 1), (-50, -50), (100, 100), (0.85, 0.25, 0.2, 1)),
    ])])


def complete_panel():
    p = "Canvas/LevelCompletePanel"
    return panel("LevelCompletePanel", p, "LevelCompletePanel", [box([
        text("Title", "MISSION COMPLETE", (0.5, 1), (0, -90), (1000, 120), 84, (1, 0.8, 0.2, 1)),
        text("Time", "0 Sec", (0.5, 0.5), (0, 150), (800, 90), 60),
        text("Earning", "$ 0", (0.5, 0.5), (0, 60), (800, 90), 70, (0.5, 1, 0.4, 1)),
        button("DoubleCoins", "2X COINS", p, "DoubleCoinsClick", (0.5, 0.5), (0, -60), (480, 110),
               (0.95, 0.35, 0.6, 1)),
        button("Home", "HOME", p, "HomeClick", (0.5, 0), (-330, 100), (280, 110)),
        button("Restart", "RESTART", p, "RestartClick", (0.5, 0), (0, 100), (280, 110)),
        button("Next", "NEXT", p, "NextClick", (0.5, 0), (330, 100), (280, 110), (0.3, 0.75, 0.3, 1)),
    ])], earning=p + "/Box/Earning", time=p + "/Box/Time", rewardBt=p + "/Box/DoubleCoins", nextBt=p + "/Box/Next")


def failed_panel():
    p = "Canvas/LevelFailedPanel"
    return panel("LevelFailedPanel", p, "LevelFailedPanel", [box([
        text("Title", "CARGO LOST", (0.5, 1), (0, -90), (1000, 120), 84, (1, 0.35, 0.3, 1)),
        text("Time", "0 Sec", (0.5, 0.5), (0, 150), (800, 90), 60),
        text("Earning", "$ 0", (0.5, 0.5), (0, 60), (800, 90), 70),
        button("Resume", "CONTINUE", p, "ResumeClick", (0.5, 0.5), (0, -60), (480, 110), (0.95, 0.35, 0.6, 1)),
        button("Home", "HOME", p, "HomeClick", (0.5, 0), (-330, 100), (280, 110)),
        button("Restart", "RESTART", p, "RestartClick", (0.5, 0), (0, 100), (280, 110)),
        button("Next", "NEXT", p, "NextClick", (0.5, 0), (330, 100), (280, 110), (0.3, 0.75, 0.3, 1)),
        button("Back", "X", p, "BackClick", (1, 1), (-50, -50), (100, 100), (0.85, 0.25, 0.2, 1)),
    ])], earning=p + "/Box/Earning", time=p + "/Box/Time", nextBt=p + "/Box/Next", rewardBt=p + "/Box/Resume")


def message_panel():
    p = "Canvas/MessagePanel"
    return panel("MessagePanel", p, "Message_Panel", [box([
        text("Text", "", (0.5, 0.5), (0, 60), (900, 300), 56, bold=False),
        button("Close", "OK", p, "CloseClick", (0.5, 0), (0, 110), (320, 110)),
    ], size=(1000, 600))], msgText=p + "/Box/Text")


def rate_panel():
    p = "Canvas/RatePanel"
    return panel("RatePanel", p, "RateUs_Panel", [box([
        text("Text", "Enjoying the ride? Rate us!", (0.5, 0.5), (0, 80), (900, 200), 60),
        button("Rate", "RATE", p, "RateUsClick", (0.5, 0), (160, 110), (300, 110), (0.3, 0.75, 0.3, 1)),
        button("Close", "LATER", p, "CloseClick", (0.5, 0), (-160, 110), (300, 110)),
    ], size=(1000, 600))], anim=p)


def weather_panel():
    """The weather package's configuration panel; kept off screen, WeatherSet drives it."""
    p = "Canvas/WeatherPanel"

    def toggle(name, handler, y):
        return obj(name, [rect((0, 1), None, (120, y), (200, 60)), comp("Image", color=[1, 1, 1, 0.3]),
                          comp("Toggle", onValueChanged=[on(p, handler)])])
    return obj("WeatherPanel", [rect((0, 1), None, (-2000, -200), (400, 300)),
                                comp("CanvasGroup", alpha=0, blocksRaycasts=False),
                                comp("WeatherPanel")], [
        toggle("Rain", "RainToggleChange", -40),
        toggle("Lightning", "LightningToggleChange", -110),
        obj("Preset", [rect((0, 1), None, (120, -180), (300, 60)), comp("Image", color=[1, 1, 1, 0.3]),
                       comp("Dropdown", options=["Clear", "Cloudy", "Drizzle", "Rain", "Storm"],
                            onValueChanged=[on(p, "PresetChange")])]),
    ])


def gameplay_scene(mode):
    night = mode == "Night"
    objects = [
        {"prefab": "Audio/MusicHolder"},
        obj("GameManager", [comp("GameManager", finishPoint="FinishPoint", playerPositionsParent="PlayerPositions",
                                 finishPointPositionsParent="FinishPositions", miniMap="Canvas/HUD/MiniMap",
                                 aIContoller="Traffic", controlPanel="Canvas/HUD", pausePanel="Canvas/PausePanel",
                                 levelCompletePanel="Canvas/LevelCompletePanel",
                                 levelFailedPanel="Canvas/LevelFailedPanel", message_Panel="Canvas/MessagePanel",
                                 rateUs_Panel="Canvas/RatePanel")]),
        obj("Ground", [comp("TerrainCollider", heightmap="World", cellSize=WORLD_CELL)], tag="Finish",
            position=list(WORLD_CORNER)),
        obj("FinishPoint", [comp("BoxCollider", size=[7, 4, 4], center=[0, 2, 0], isTrigger=True)],
            tag="Finish_Point"),
        positions("PlayerPositions", start_of),
        positions("FinishPositions", finish_of),
        obj("Traffic", [comp("AIContoller", vehiclesTemplates=traffic.vehicle_templates(),
                             humansTemplates=traffic.human_templates()), comp("TrafficSpawner")]),
        obj("Camera", [comp("VehicleCamera")] + visuals.camera_components(), position=[0, 5, -10]),
        canvas("Canvas", [hud(), pause_panel(), complete_panel(), failed_panel(), message_panel(), rate_panel(),
                          weather_panel()]),
    ]
    if night:
        objects.append(obj("Weather", [comp("WeatherSet", rainToggle="Canvas/WeatherPanel/Rain",
                                            lightningToggle="Canvas/WeatherPanel/Lightning",
                                            dropdown="Canvas/WeatherPanel/Preset")]))
    objects.append(weather.effects())
    objects += visuals.scene_objects(mode)
    return {"objects": objects}


def world_heightmap():
    width, depth = WORLD_SAMPLES
    return {"width": width, "depth": depth, "heights": [0.0] * (width * depth)}


def files():
    out = [("heightmaps/World.json", world_heightmap()),("scenes/Day.json", gameplay_scene("Day")), ("scenes/Night.json", gameplay_scene("Night"))]
    for n in range(1, MISSIONS + 1):
        out.append(("resources/LevelMode/Level_%d.json" % n, mission_resource(n)))
        out.append(("resources/LevelItems/Level %d Items.json" % n, cargo_resource(n)))
    return out
