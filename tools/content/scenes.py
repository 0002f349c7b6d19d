"""The game's scenes and shared resources."""

import gameplay
import menu
from ui import obj, comp, canvas, text, image, panel, box

SKY = (0.09, 0.14, 0.24, 1)


def panel_clips():
    def track(alpha, raycasts, scale):
        return [{"path": "", "alpha": alpha, "blocksRaycasts": raycasts},
                {"path": "Box", "scale": scale}]
    opening = {"name": "Open", "length": 0.25, "loop": False,
               "tracks": track([[0, 0], [0.25, 1]], [[0, 1]], [[0, 0.85, 0.85], [0.25, 1, 1]])}
    closing = {"name": "Close", "length": 0.2, "loop": False,
               "tracks": track([[0, 1], [0.2, 0]], [[0, 0]], [[0, 1, 1], [0.2, 0.9, 0.9]])}
    return {"name": "Panel", "components": [comp("Animation", clips=[opening, closing], playAutomatically=False)]}


def music_holder():
    def source(name, clip, loop):
        return obj(name, [comp("AudioSource", clip=clip, loop=loop, playOnAwake=False)])
    return obj("MusicHolder", [comp("BGSound", splashMusic="MusicHolder/Menu", gamePlayMusic="MusicHolder/Game",
                                    btnSound="MusicHolder/Click")],
               [source("Menu", "Music/Menu", True), source("Game", "Music/Game", True),
                source("Click", "Sounds/Click", False)])


def loading_scene(component):
    """A loading screen: backdrop, title and the animated label."""
    return {"objects": [
        {"prefab": "Audio/MusicHolder"},
        canvas("Canvas", [
            image("Backdrop", SKY, (0, 0), (0, 0), (0, 0), anchor_max=(1, 1), raycast=False),
            text("Title", "TRAILHAUL", (0.5, 0.62), (0, 0), (1400, 220), 150, (1, 0.72, 0.2, 1)),
            text("LoadingText", "Loading", (0.5, 0.3), (0, 0), (800, 120), 72),
        ]),
        obj("Screen", [comp(component, loadingText="Canvas/LoadingText")]),
    ]}


def startup_scene():
    """The first scene the app opens: the start-up screen, the services hub and the music."""
    p = "Canvas/NoInternetPanel"
    return {"objects": [
        {"prefab": "Audio/MusicHolder"},
        obj("Services", [comp("GoogleMobileAdsDemoScript")]),
        canvas("Canvas", [
            image("Backdrop", SKY, (0, 0), (0, 0), (0, 0), anchor_max=(1, 1), raycast=False),
            text("Title", "TRAILHAUL", (0.5, 0.62), (0, 0), (1400, 220), 150, (1, 0.72, 0.2, 1)),
            text("LoadingText", "Loading", (0.5, 0.3), (0, 0), (800, 120), 72),
            panel("NoInternetPanel", p, "NoInternet_Panel", [box([
                text("Title", "No Internet Connection", (0.5, 1), (0, -110), (1000, 120), 76, (1, 0.35, 0.3, 1)),
                text("Text", "Please turn on mobile data or Wi-Fi.", (0.5, 0.5), (0, -20), (900, 200), 56,
                     bold=False),
            ], size=(1100, 600))]),
        ]),
        obj("Screen", [comp("FirebaseInit", noInternet_Panel=p, loadingText="Canvas/LoadingText")]),
    ]}


def all_files():
    return [
        ("resources/Animations/Panel.json", panel_clips()),
        ("resources/Audio/MusicHolder.json", music_holder()),
        ("scenes/Loading.json", loading_scene("Loading")),
        ("scenes/Loading_Home.json", loading_scene("Loading_Home")),
        ("scenes/Loading_Start.json", loading_scene("Loading_Start")),
        ("scenes/Startup.json", startup_scene()),
    ] + menu.files() + gameplay.files()
