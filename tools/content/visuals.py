"""What the gameplay scenes look like: the camera's lens, the sun or moon, the sky and fog, and
whether the lamps (the bikes' headlights) are lit. Every object's own look is a MeshRenderer
made where the object is; the renderer knows no object by name.
"""

from ui import obj, comp

DAY = {"skyTop": [0.2, 0.45, 0.85, 1], "skyHorizon": [0.74, 0.85, 0.96, 1], "ambient": [0.45, 0.48, 0.55, 1],
       "groundColor": [0.4, 0.6, 0.28, 1], "fogDensity": 0.0035, "stars": False, "lampsOn": False}
NIGHT = {"skyTop": [0.01, 0.02, 0.06, 1], "skyHorizon": [0.06, 0.08, 0.16, 1], "ambient": [0.1, 0.12, 0.2, 1],
         "groundColor": [0.25, 0.38, 0.22, 1], "fogDensity": 0.008, "stars": True, "lampsOn": True}


def camera_components():
    """The lens on the chase camera's object (VehicleCamera moves it)."""
    return [comp("Camera", fieldOfView=60, nearClip=0.1, farClip=600), comp("AudioListener")]


def scene_objects(mode):
    night = mode == "Night"
    light = comp("Light", lightType=0, color=[0.55, 0.62, 0.85, 1] if night else [1, 0.95, 0.86, 1],
                 intensity=0.35 if night else 1.05)
    # Pitch down from the horizon, then yaw: a low moon, a high afternoon sun.
    sun = obj("Moon" if night else "Sun", [light], rotation=[30, 150, 0] if night else [50, -35, 0])
    return [sun, obj("Environment", [comp("Environment", **(NIGHT if night else DAY))])]
