"""The menu scene "Splash" and the mission list's entry.

Every panel's object is active from the load on; the shared "Open" and "Close" clips show and
hide it (fade, scale of its "Box", whether it takes clicks). The main menu panel and the top
bar are laid out open, every other panel closed. Later siblings lie on top: the main panels,
then the top bar, then the panels that open over everything.
"""

from ui import obj, comp, rect, stretch, canvas, text, image, button, on, BACK_KEYS
from gameplay import message_panel, rate_panel
import bikes

SKY = (0.09, 0.14, 0.24, 1)
GOLD = (1, 0.72, 0.2, 1)
GREEN = (0.3, 0.75, 0.3, 1)
RED = (0.85, 0.25, 0.2, 1)
BLUE = (0.2, 0.55, 0.95, 1)
CARD = (0.13, 0.2, 0.33, 1)  # opaque: a panel over another hides it whole

MISSIONS = 40
ENTRY_SIZE = (260, 340)
ENTRY_SPACING = 300

# Bikes 0 to 3: price in coins and the four stat bars' fills, from the bikes' tuning.
BIKES = [bikes.garage(b) for b in bikes.BIKES]

CANVAS = "Canvas/"


def menu_panel(name, component, children, shown=False, **fields):
    """A panel of the menu without a dimmer: shown or hidden at load by its clips' end poses."""
    return obj(name, [stretch(),
                      comp("CanvasGroup", alpha=1 if shown else 0, blocksRaycasts=shown),
                      comp("Animation", sharedClips=["Animations/Panel"], playAutomatically=False),
                      comp(component, **fields)],
               [obj("Box", [stretch()], children)])


def overlay_panel(name, component, children, size=(1100, 760), **fields):
    """A panel over everything: a dimmer that blocks the view behind it once open."""
    return obj(name, [stretch(),
                      comp("CanvasGroup", alpha=0, blocksRaycasts=False),
                      comp("Image", color=[0, 0, 0, 0.6]),
                      comp("Animation", sharedClips=["Animations/Panel"], playAutomatically=False),
                      comp(component, **fields)],
               [image("Box", CARD, size=size, sprite="ui/panel", children=children)])


def top_bar():
    p = CANVAS + "TopBar"
    return menu_panel("TopBar", "MainPanel", [
        image("Strip", (0, 0, 0, 0.45), (0, 1), (0, -75), (0, 150), anchor_max=(1, 1), raycast=False),
        button("Setting", "SET", p, "SettingClick", (0, 1), (100, -75), (130, 110), BLUE, 40),
        # Left of centre, so the longest title ends before the FREE button on a 4:3 screen too.
        text("Title", "Main Menu", (0, 1), (560, -75), (560, 120), 60),
        button("FreeCash", "FREE", p, "FreeCashClick", (1, 1), (-720, -75), (180, 110), (0.95, 0.35, 0.6, 1), 44),
        # Wide enough for the largest balance, "2,147,483,647", on one line beside the coin.
        image("Coins", (0, 0, 0, 0.5), (1, 1), (-380, -75), (480, 100), sprite="ui/panel", raycast=False, children=[
            image("Icon", (1, 1, 1, 1), (0, 0.5), (50, 0), (70, 70), sprite="menu/coin", raycast=False),
            text("Text", "0", (0.5, 0.5), (40, 0), (370, 90), 52, GOLD, align=3),
        ]),
        button("Shop", "+", p, "ShopClick", (1, 1), (-80, -75), (110, 110), GREEN, 64),
    ], shown=True, titleTxt=p + "/Box/Title", coinsTxt=p + "/Box/Coins/Text")


def main_menu_panel():
    p = CANVAS + "MainMenuPanel"
    return menu_panel("MainMenuPanel", "MainMenuPanel", [
        text("Logo", "TRAILHAUL", (0.5, 0.7), (0, 0), (1400, 220), 150, GOLD),
        button("Play", "PLAY", p, "PlayClick", (0.5, 0.42), (0, 0), (520, 160), GREEN, 80, focus_first=True),
        button("RateUs", "RATE US", p, "RateUsClick", (0.5, 0.2), (-300, 0), (420, 120)),
        button("MoreGames", "MORE GAMES", p, "MoreGameClick", (0.5, 0.2), (300, 0), (420, 120), BLUE),
        # Desktop builds only (Quit_Panel hides it on a phone); Escape on the main menu asks to quit.
        button("Quit", "QUIT", CANVAS + "QuitPanel", "QuitClick", (1, 0), (-200, 110), (260, 110), RED, 48,
               keys=BACK_KEYS),
        # Hidden until the first poster of another game has arrived.
        obj("Poster", [rect((0, 0), None, (230, 250), (360, 300)), comp("RawImage"),
                       comp("Button", onClick=[on(p, "PosterClick")])], active=False),
    ], shown=True, posterObj=p + "/Box/Poster", posterImage=p + "/Box/Poster")


def marketing_panel():
    """The promoted game's pop-up: its poster, which opens its store page, and a close button."""
    p = CANVAS + "MarketingPanel"
    return overlay_panel("MarketingPanel", "MarketingPanel", [
        obj("Poster", [rect((0.5, 0.5), None, (0, 0), (1000, 660)), comp("RawImage"),
                       comp("Button", onClick=[on(p, "PosterClick")])]),
        button("Back", "X", p, "BackClick", (1, 1), (-50, -50), (100, 100), RED, keys=BACK_KEYS),
    ], rawImage=p + "/Box/Poster")


def quit_panel():
    p = CANVAS + "QuitPanel"
    return overlay_panel("QuitPanel", "Quit_Panel", [
        text("Text", "Quit Trailhaul?", (0.5, 0.5), (0, 80), (900, 200), 64),
        button("Yes", "QUIT", p, "YesClick", (0.5, 0), (160, 110), (300, 110), RED),
        button("No", "STAY", p, "NoClick", (0.5, 0), (-160, 110), (300, 110), GREEN, keys=BACK_KEYS),
    ], size=(1000, 600), quitBt=CANVAS + "MainMenuPanel/Box/Quit")


def buy_confirm_panel():
    """Asks before a bike is bought; Escape answers No."""
    p = CANVAS + "BuyConfirmPanel"
    return overlay_panel("BuyConfirmPanel", "BuyConfirm_Panel", [
        text("Text", "", (0.5, 0.5), (0, 80), (900, 200), 60),
        button("Yes", "BUY", p, "YesClick", (0.5, 0), (160, 110), (300, 110), GREEN),
        button("No", "NO", p, "NoClick", (0.5, 0), (-160, 110), (300, 110), RED, keys=BACK_KEYS),
    ], size=(1000, 600), msgText=p + "/Box/Text", garage=CANVAS + "GaragePanel")


def stat_bar(name, label, y):
    return obj(name, [rect((1, 0.5), None, (-350, y), (600, 60))], [
        text("Label", label, (0, 0.5), (110, 0), (220, 60), 40, align=3),
        image("Track", (0, 0, 0, 0.5), (1, 0.5), (-180, 0), (360, 36), raycast=False),
        obj("Fill", [rect((1, 0.5), None, (-180, 0), (360, 36)),
                     comp("Image", color=[1, 0.72, 0.2, 1], imageType=1, fillMethod=0, fillOrigin=0,
                          raycastTarget=False)]),
    ])


def garage_panel():
    p = CANVAS + "GaragePanel"
    box = p + "/Box"
    # Hidden at load, so that the first ShowBike fills the display.
    bikes = [obj("QuadBike_%d" % i, [rect((0.35, 0.55), None, (0, 0), (760, 460)),
                                      comp("Image", color=list(b["color"]), sprite="menu/quad_%d" % i,
                                           raycastTarget=False)], active=False) for i, b in enumerate(BIKES)]
    stats = box + "/Stats/"
    return menu_panel("GaragePanel", "GaragePanel", [
        obj("Bikes", [stretch()], bikes),
        button("Left", "<", p, "LeftClick", (0.05, 0.55), (0, 0), (130, 160), BLUE, 80),
        button("Right", ">", p, "RightClick", (0.62, 0.55), (0, 0), (130, 160), BLUE, 80),
        obj("Stats", [stretch()], [
            stat_bar("TopSpeed", "SPEED", 200),
            stat_bar("Acceleration", "ACCEL", 110),
            stat_bar("Handling", "HANDLING", 20),
            stat_bar("Grip", "GRIP", -70),
        ]),
        image("Price", (0, 0, 0, 0.5), (0.35, 0.18), (0, 0), (380, 100), sprite="ui/panel", raycast=False, children=[
            image("Icon", (1, 1, 1, 1), (0, 0.5), (50, 0), (70, 70), sprite="menu/coin", raycast=False),
            text("Text", "", (0.5, 0.5), (20, 0), (260, 90), 60, GOLD),
        ]),
        button("Buy", "BUY", p, "AskBuyClick", (0.8, 0.18), (0, 0), (420, 130), GOLD, 64),
        button("Play", "PLAY", p, "PlayClick", (0.8, 0.18), (0, 0), (420, 130), GREEN, 64, focus_first=True),
        button("Back", "BACK", p, "BackClick", (0, 0), (170, 100), (260, 110), RED, 48, keys=BACK_KEYS),
    ], priceText=box + "/Price/Text", playObj=box + "/Play", buyObj=box + "/Buy", priceObj=box + "/Price",
        quadBikes=[box + "/Bikes/QuadBike_%d" % i for i in range(len(BIKES))],
        price=[b["price"] for b in BIKES],
        topSpeedValue=[b["topSpeed"] for b in BIKES], accelerationValue=[b["acceleration"] for b in BIKES],
        handlingValue=[b["handling"] for b in BIKES], gripValue=[b["grip"] for b in BIKES],
        topSpeed=stats + "TopSpeed/Fill", acceleration=stats + "Acceleration/Fill", handling=stats + "Handling/Fill",
        grip=stats + "Grip/Fill", buyConfirm=CANVAS + "BuyConfirmPanel")


def mode_panel():
    p = CANVAS + "ModePanel"
    return menu_panel("ModePanel", "ModePanel", [
        button("Day", "DAY", p, "DayClick", (0.5, 0.5), (-330, 0), (560, 420), (0.95, 0.7, 0.25, 1), 90),
        button("Night", "NIGHT", p, "NightClick", (0.5, 0.5), (330, 0), (560, 420), (0.2, 0.25, 0.55, 1), 90),
        button("Back", "BACK", p, "BackClick", (0, 0), (170, 100), (260, 110), RED, 48, keys=BACK_KEYS),
    ])


def mission_panel():
    p = CANVAS + "MissionPanel"
    box = p + "/Box"
    return menu_panel("MissionPanel", "MissionPanel", [
        obj("Scroll", [rect((0.1, 0.28), (0.9, 0.78), (0, 0), (0, 0)),
                       comp("Image", color=[0, 0, 0, 0.2]),
                       comp("RectMask"),
                       comp("ScrollRect", content=box + "/Scroll/Content", horizontal=True, vertical=False,
                            movementType=1, horizontalScrollbar=box + "/Scrollbar")], [
            obj("Content", [rect((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5))]),
        ]),
        obj("Scrollbar", [rect((0.1, 0.2), (0.9, 0.2), (0, 0), (0, 30)),
                          comp("Image", color=[0, 0, 0, 0.4]),
                          comp("Scrollbar", direction=0, handleRect=box + "/Scrollbar/Handle")], [
            image("Handle", GOLD, (0, 0), (0, 0), (0, 0), anchor_max=(0.2, 1)),
        ]),
        button("Left", "<", p, "LeftClick", (0.05, 0.53), (0, 0), (120, 160), BLUE, 80),
        button("Right", ">", p, "RightClick", (0.95, 0.53), (0, 0), (120, 160), BLUE, 80),
        button("Back", "BACK", p, "BackClick", (0, 0), (170, 100), (260, 110), RED, 48, keys=BACK_KEYS),
    ], missionView="Menu/MissionView", parent=box + "/Scroll/Content", scrollRect=box + "/Scroll",
        totalMissions=MISSIONS, scrollValue=0.125, entrySpacing=ENTRY_SPACING)


def mission_view():
    """One entry of the mission list; MissionPanel lays the copies out left to right."""
    root = "MissionView"
    return obj(root, [rect((0, 0.5), None, (0, 0), ENTRY_SIZE, (0, 0.5)),
                      comp("Image", color=list(CARD), sprite="ui/panel"),
                      comp("Button", onClick=[on(root, "MissionClick")]),
                      comp("MissionView", missionNo=root + "/Number", locked=root + "/Lock",
                           lockedSprite=["menu/lock_open", "menu/lock_closed"], quadBike=root + "/Bike",
                           quadBikeSprite=["menu/quad_colour", "menu/quad_grey"])], [
        image("Bike", (1, 1, 1, 1), (0.5, 0.55), (0, 0), (220, 137), sprite="menu/quad_grey", raycast=False),
        image("Lock", (1, 1, 1, 1), (1, 1), (-50, -50), (70, 70), sprite="menu/lock_closed", raycast=False),
        text("Number", "00", (0.5, 0.18), (0, 0), (220, 100), 72),
    ])


def shop_panel():
    p = CANVAS + "ShopPanel"
    return overlay_panel("ShopPanel", "ShopPanel", [
        text("Title", "Best Deals", (0.5, 1), (0, -90), (800, 120), 84, GOLD),
        text("Offer", "Watch a video for 100 free coins", (0.5, 0.5), (0, 80), (900, 100), 52, bold=False),
        button("FreeCash", "FREE COINS", p, "FreeCashClick", (0.5, 0.5), (0, -80), (520, 130),
               (0.95, 0.35, 0.6, 1), 60),
        button("Back", "X", p, "BackClick", (1, 1), (-50, -50), (100, 100), RED, keys=BACK_KEYS),
    ])


def toggle(name, label, panel_path, handler, y, group=None):
    fields = {"graphic": panel_path + "/Box/" + name + "/Mark/Check",
              "onValueChanged": [on(panel_path, handler)]}
    if group:
        fields["group"] = group
    return obj(name, [rect((0.5, 0.5), None, (0, y), (700, 90)), comp("Image", color=[0, 0, 0, 0.35]),
                      comp("Toggle", **fields)], [
        text("Label", label, (0, 0.5), (260, 0), (480, 90), 52, align=3),
        image("Mark", (1, 1, 1, 0.9), (1, 0.5), (-60, 0), (64, 64), raycast=False, children=[
            image("Check", GREEN, (0.5, 0.5), (0, 0), (44, 44), raycast=False)]),
    ])


def choice(name, label, panel_path, handler, y):
    """A row like a toggle's that steps through choices when pressed; its Value names the current one
    (the panel writes it; "MEDIUM" is the longest)."""
    return obj(name, [rect((0.5, 0.5), None, (0, y), (700, 90)), comp("Image", color=[0, 0, 0, 0.35]),
                      comp("Button", onClick=[on(panel_path, handler)])], [
        text("Label", label, (0, 0.5), (220, 0), (400, 90), 52, align=3),
        image("Value", BLUE, (1, 0.5), (-153, 0), (250, 76), sprite="ui/button", raycast=False, children=[
            text("Text", "AUTO", (0, 0), (0, 0), (0, 0), 44, stretch_to=(1, 1))]),
    ])


def setting_panel():
    p = CANVAS + "SettingPanel"
    box = p + "/Box/"
    return obj("SettingPanel", [stretch(),
                                comp("CanvasGroup", alpha=0, blocksRaycasts=False),
                                comp("Image", color=[0, 0, 0, 0.6]),
                                comp("Animation", sharedClips=["Animations/Panel"], playAutomatically=False),
                                comp("SettingPanel", soundToggle=box + "Sound", musicToggle=box + "Music",
                                     tiltToggle=box + "Tilt", steeringToggle=box + "Steering",
                                     arrowToggle=box + "Arrow", qualityLabel=box + "Picture/Value/Text")], [
        image("Box", CARD, size=(1100, 940), sprite="ui/panel", children=[
            text("Title", "SETTINGS", (0.5, 1), (0, -80), (800, 120), 84),
            toggle("Sound", "Sound", p, "SoundToggleChange", 270),
            toggle("Music", "Music", p, "MusicToggleChange", 165),
            choice("Picture", "Picture", p, "QualityClick", 60),
            text("ControlsTitle", "Controls", (0.5, 0.5), (0, -35), (700, 80), 48, GOLD),
            obj("Controls", [comp("ToggleGroup", allowSwitchOff=True)]),
            toggle("Arrow", "Arrows", p, "ArrowToggleChange", -135, box + "Controls"),
            toggle("Steering", "Steering wheel", p, "SteeringToggleChange", -240, box + "Controls"),
            toggle("Tilt", "Tilt", p, "TiltToggleChange", -345, box + "Controls"),
            button("Back", "X", p, "BackClick", (1, 1), (-50, -50), (100, 100), RED, keys=BACK_KEYS),
        ])])


def splash_scene():
    menu = {"mainPanel": "TopBar", "mainMenuPanel": "MainMenuPanel", "garagePanel": "GaragePanel",
            "modePanel": "ModePanel", "missionPanel": "MissionPanel", "settingPanel": "SettingPanel",
            "shopPanel": "ShopPanel", "marketingPanel": "MarketingPanel", "message_Panel": "MessagePanel",
            "rateUs_Panel": "RatePanel"}
    return {"objects": [
        {"prefab": "Audio/MusicHolder"},
        obj("UIManager", [comp("UIManager", **{field: CANVAS + name for field, name in menu.items()})]),
        canvas("Canvas", [
            image("Backdrop", SKY, (0, 0), (0, 0), (0, 0), anchor_max=(1, 1), raycast=False),
            main_menu_panel(),
            garage_panel(),
            mode_panel(),
            mission_panel(),
            top_bar(),
            shop_panel(),
            setting_panel(),
            marketing_panel(),
            buy_confirm_panel(),
            message_panel(),
            rate_panel(),
            quit_panel(),
        ]),
    ]}


def files():
    return [
        ("resources/Menu/MissionView.json", mission_view()),
        ("scenes/Splash.json", splash_scene()),
    ]
