"""The gameplay scenes "Day" and "Night": the mission controller, the HUD and its panels, the map
(world.py, shared by both), and the start and finish of every mission (missions.py).
"""

from ui import obj, comp, rect, stretch, canvas, text, image, button, panel, box, on
from ui import BACK_KEYS, CAMERA_KEYS, PAUSE_KEYS, RESUME_KEYS, RESTART_KEYS
import bikes
import cargo
import missions
import traffic
import visuals
import weather
import world


def positions(name, place):
    return obj(name, children=[obj(str(m.n - 1), position=place(m)[0], rotation=place(m)[1])
                               for m in missions.all_missions()])


def guide():
    """Way-finding on the HUD: the metres left under the timer, and the wrong-way hint mid-screen."""
    g = "Canvas/HUD/Guide"
    return obj("Guide", [stretch(), comp("RouteGuide", miniMap="Canvas/HUD/MiniMap", distanceText=g + "/Distance/Text",
                                         hintText=g + "/Hint")], [
        image("Distance", (0, 0, 0, 0.45), (0.5, 1), (0, -165), (260, 70), sprite="ui/panel", raycast=False,
              children=[text("Text", "", (0.5, 0.5), (0, 0), (260, 70), 44)]),
        text("Hint", "", (0.5, 0.5), (0, 230), (1200, 130), 88, (1, 0.5, 0.15, 1)),
    ])


def cargo_warning():
    """"Cargo sliding!" in amber on a dark plate above the speedometer, readable by day and night;
    switched on by CargoWarning while the load slides."""
    return obj("CargoWarning", [stretch(), comp("CargoWarning", banner="Canvas/HUD/CargoWarning/Banner")], [
        image("Banner", (0, 0, 0, 0.6), (0.5, 0), (0, 230), (560, 110), sprite="ui/panel", raycast=False,
              children=[text("Text", "Cargo sliding!", (0.5, 0.5), (0, 0), (560, 110), 64, (1, 0.72, 0.12, 1))],
              active=False),
    ])


def hud():
    pedal = lambda name, kind, sprite, anchor, pos, size=(200, 260): obj(name, [
        rect(anchor, None, pos, size), comp("Image", color=[1, 1, 1, 0.85], sprite=sprite),
        comp("PedalButton", pedal=kind), comp("ScaleView")])
    return obj("HUD", [stretch(), comp("ControlPanel", timerText="Canvas/HUD/Timer/Text", vehicleCamera="Camera"),
                       comp("MobileControls", arrows="Canvas/HUD/Arrows", pedals="Canvas/HUD/Pedals",
                            steeringWheel="Canvas/HUD/Wheel", tilt="Canvas/HUD/Tilt")], [
        image("Timer", (0, 0, 0, 0.45), (0.5, 1), (0, -70), (300, 100), sprite="ui/panel", raycast=False,
              children=[text("Text", "00:00", (0.5, 0.5), (0, 0), (300, 100), 64)]),
        image("Speed", (0, 0, 0, 0.45), (0.5, 0), (0, 80), (300, 100), sprite="ui/panel", raycast=False,
              children=[obj("Text", [rect((0.5, 0.5), None, (0, 0), (300, 100)),
                                     comp("Text", text="0 km/h", fontSize=56, color=[1, 1, 1, 1], alignment=4,
                                          fontStyle=1, raycastTarget=False),
                                     comp("SpeedReadout", speedText="Canvas/HUD/Speed/Text")])]),
        button("Pause", "II", "Canvas/HUD", "PauseClick", (1, 1), (-90, -90), (130, 130), keys=PAUSE_KEYS),
        button("Camera", "CAM", "Canvas/HUD", "CameraClick", (1, 1), (-240, -90), (130, 130),
               color=(0.2, 0.55, 0.95, 1), font_size=40, keys=CAMERA_KEYS),
        # R while driving: the same restart as the pause panel's (a key presses only a button on screen).
        button("Restart", "RESTART", "Canvas/PausePanel", "RestartClick", (1, 1), (-430, -90), (200, 130),
               font_size=32, keys=RESTART_KEYS),
        obj("MiniMap", [rect((0, 1), None, (170, -170), (300, 300)), comp("Image", color=[0, 0, 0, 0.35],
                                                                          raycastTarget=False),
                        comp("MiniMap", roadFiles=["World/Roads", "World/Tracks"])]),
        guide(),
        cargo_warning(),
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
        button("Resume", "RESUME", p, "ResumeClick", (0.5, 0.5), (0, 120), (480, 120), (0.3, 0.75, 0.3, 1),
               keys=RESUME_KEYS, focus_first=True),
        button("Restart", "RESTART", p, "RestartClick", (0.5, 0.5), (0, -20), (480, 120), keys=RESTART_KEYS),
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
        button("Restart", "RESTART", p, "RestartClick", (0.5, 0), (0, 100), (280, 110), keys=RESTART_KEYS),
        button("Next", "NEXT", p, "NextClick", (0.5, 0), (330, 100), (280, 110), (0.3, 0.75, 0.3, 1),
               focus_first=True),
    ])], earning=p + "/Box/Earning", time=p + "/Box/Time", rewardBt=p + "/Box/DoubleCoins", nextBt=p + "/Box/Next",
        row=[p + "/Box/" + name for name in ("Home", "Restart", "Next")], rowSpacing=330)


def failed_panel():
    p = "Canvas/LevelFailedPanel"
    return panel("LevelFailedPanel", p, "LevelFailedPanel", [box([
        text("Title", "CARGO LOST", (0.5, 1), (0, -90), (1000, 120), 84, (1, 0.35, 0.3, 1)),
        text("Time", "0 Sec", (0.5, 0.5), (0, 150), (800, 90), 60),
        text("Earning", "$ 0", (0.5, 0.5), (0, 60), (800, 90), 70),
        button("Resume", "CONTINUE", p, "ResumeClick", (0.5, 0.5), (0, -60), (480, 110), (0.95, 0.35, 0.6, 1)),
        button("Home", "HOME", p, "HomeClick", (0.5, 0), (-330, 100), (280, 110)),
        button("Restart", "RESTART", p, "RestartClick", (0.5, 0), (0, 100), (280, 110), keys=RESTART_KEYS,
               focus_first=True),
        button("Next", "NEXT", p, "NextClick", (0.5, 0), (330, 100), (280, 110), (0.3, 0.75, 0.3, 1)),
        button("Back", "X", p, "BackClick", (1, 1), (-50, -50), (100, 100), (0.85, 0.25, 0.2, 1), keys=BACK_KEYS),
    ])], earning=p + "/Box/Earning", time=p + "/Box/Time", nextBt=p + "/Box/Next", rewardBt=p + "/Box/Resume")


def message_panel():
    p = "Canvas/MessagePanel"
    return panel("MessagePanel", p, "Message_Panel", [box([
        text("Text", "", (0.5, 0.5), (0, 60), (900, 300), 56, bold=False),
        button("Close", "OK", p, "CloseClick", (0.5, 0), (0, 110), (320, 110), keys=BACK_KEYS),
    ], size=(1000, 600))], msgText=p + "/Box/Text")


def rate_panel():
    p = "Canvas/RatePanel"
    return panel("RatePanel", p, "RateUs_Panel", [box([
        text("Text", "Enjoying the ride? Rate us!", (0.5, 0.5), (0, 80), (900, 200), 60),
        button("Rate", "RATE", p, "RateUsClick", (0.5, 0), (160, 110), (300, 110), (0.3, 0.75, 0.3, 1)),
        button("Close", "LATER", p, "CloseClick", (0.5, 0), (-160, 110), (300, 110), keys=BACK_KEYS),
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
        {"prefab": "World/Map"},
        # The finish is a see-through green box that glows a little, by day and by night.
        obj("FinishPoint", [comp("BoxCollider", size=[7, 4, 4], center=[0, 2, 0], isTrigger=True),
                            comp("MeshRenderer", shape=0, size=[7, 4, 4], center=[0, 2, 0],
                                 color=[0.2, 1, 0.35, 0.3], roughness=0.75, emissive=0.6)],
            tag="Finish_Point"),
        positions("PlayerPositions", missions.Mission.start),
        positions("FinishPositions", missions.Mission.finish),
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


def files():
    out = [("scenes/Day.json", gameplay_scene("Day")), ("scenes/Night.json", gameplay_scene("Night"))]
    out += world.files() + bikes.files()
    for m in missions.all_missions():
        out.append(("resources/LevelMode/Level_%d.json" % m.n, missions.mission_resource(m)))
        out.append(("resources/LevelItems/Level %d Items.json" % m.n, cargo.cargo_resource(m.n)))
    return out
