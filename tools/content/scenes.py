"""The game's scenes and shared resources."""

import gameplay
from ui import obj, comp, canvas, text, image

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


def splash_placeholder():
    """The menu scene until the menu is built: the music holder and a title."""
    return {"objects": [
        {"prefab": "Audio/MusicHolder"},
        canvas("Canvas", [
            image("Backdrop", SKY, (0, 0), (0, 0), (0, 0), anchor_max=(1, 1), raycast=False),
            text("Title", "TRAILHAUL", (0.5, 0.6), (0, 0), (1400, 220), 150, (1, 0.72, 0.2, 1)),
        ]),
    ]}


def all_files():
    return [
        ("resources/Animations/Panel.json", panel_clips()),
        ("resources/Audio/MusicHolder.json", music_holder()),
        ("scenes/Loading.json", loading_scene("Loading")),
        ("scenes/Loading_Home.json", loading_scene("Loading_Home")),
        ("scenes/Startup.json", loading_scene("Loading_Start")),
        ("scenes/Splash.json", splash_placeholder()),
    ] + gameplay.files()
