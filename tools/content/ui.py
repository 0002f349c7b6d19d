"""Builders for scene objects: plain dicts in the engine's scene-file shape."""


def obj(name, components=(), children=(), **extra):
    node = {"name": name}
    node.update(extra)
    if components:
        node["components"] = list(components)
    if children:
        node["children"] = list(children)
    return node


def comp(kind, **fields):
    c = {"type": kind}
    c.update(fields)
    return c


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return comp("UiRect", anchorMin=list(anchor_min), anchorMax=list(anchor_max or anchor_min),
                anchoredPosition=list(pos), sizeDelta=list(size), pivot=list(pivot))


def stretch():
    """Fills its parent."""
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def canvas(name, children, sort=0):
    return obj(name, [comp("Canvas", referenceResolution=[1920, 1080], matchWidthOrHeight=0.5, sortOrder=sort),
                      stretch()], children)


def text(name, value, anchor=(0.5, 0.5), pos=(0, 0), size=(600, 120), font_size=64, color=(1, 1, 1, 1),
         align=4, bold=True, stretch_to=None):
    return obj(name, [rect(anchor, stretch_to, pos, size),
                      comp("Text", text=value, fontSize=font_size, color=list(color), alignment=align,
                           fontStyle=1 if bold else 0, raycastTarget=False)])


def image(name, color, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), sprite="", children=(), anchor_max=None,
          raycast=True, **extra):
    return obj(name, [rect(anchor, anchor_max, pos, size),
                      comp("Image", color=list(color), sprite=sprite, raycastTarget=raycast)], children, **extra)


def on(target, handler, **extra):
    binding = {"target": target, "handler": handler}
    binding.update(extra)
    return binding


# Desktop keys: what Escape (and the pad's B) does on each panel, and the pause keys.
BACK_KEYS = {"keys": ["Escape"], "gamepadButtons": ["East"]}
PAUSE_KEYS = {"keys": ["Escape", "P"], "gamepadButtons": ["Start"]}
RESUME_KEYS = {"keys": ["Escape", "P"], "gamepadButtons": ["Start", "East"]}
RESTART_KEYS = {"keys": ["R"]}
CAMERA_KEYS = {"keys": ["C"], "gamepadButtons": ["North"]}


def button(name, label, target, handler, anchor=(0.5, 0.5), pos=(0, 0), size=(360, 120),
           color=(0.98, 0.62, 0.1, 1), font_size=52, interactable=True, extra=(), keys=None, focus_first=False):
    """keys: the KeyShortcut fields that press it (BACK_KEYS...), none by default. focus_first: the
    keyboard focus starts here when its screen opens (the screen's main action)."""
    focus = {"focusFirst": True} if focus_first else {}
    return obj(name, [rect(anchor, None, pos, size),
                      comp("Image", color=list(color), sprite="ui/button"),
                      comp("Button", interactable=interactable, onClick=[on(target, handler)], **focus)] +
               ([comp("KeyShortcut", **keys)] if keys else []),
               [text("Label", label, (0, 0), (0, 0), (0, 0), font_size, stretch_to=(1, 1))] if label else [], **dict(extra))


def panel(name, path, component, children, dim=(0, 0, 0, 0.6), **fields):
    """A panel hidden at load by its own clips: a full-screen dimmer that blocks clicks once open."""
    return obj(name, [stretch(),
                      comp("CanvasGroup", alpha=0, blocksRaycasts=False),
                      comp("Image", color=list(dim)),
                      comp("Animation", sharedClips=["Animations/Panel"], playAutomatically=False),
                      comp(component, **fields)], children)


def box(children, size=(1100, 760), color=(0.13, 0.2, 0.33, 1)):
    return image("Box", color, size=size, sprite="ui/panel", children=children)
