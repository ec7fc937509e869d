#!/usr/bin/env python3
"""Writes the screens around the levels: the start-up scene, the splash, the menu with its level
panel, and the loading screen, plus the level panel's page and button templates. Run from the
repository root:
    python3 tools/make_screens.py
The level panel makes one button per level of the game state when the menu opens, so adding
levels needs no change here. Canvas units: 1080 wide, 1920 high, centre at 0,0, y up."""
from make_levels import ANIMATOR, CANVAS_ADJUST, rect, image, text, walker_parts, write

SKY = "#8fd18a"
DARK = "#3a3a3a"


def stretch(l=0, r=0, t=0, b=0):
    """A rect filling its parent, inset by the given margins."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "sizeDelta": [-(l + r), -(t + b)], "anchoredPosition": [(l - r) / 2, (b - t) / 2]}


def camera():
    return {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
            "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": SKY}]}


def canvas(name, children, order=0, oid=None):
    o = {"name": name, "components": [
        {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": {"ref": "camera"}, "sortingOrder": order},
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        CANVAS_ADJUST, {"type": "RectTransform"}], "children": children}
    if oid:
        o["id"] = oid
    return o


def background():
    return {"name": "Background", "components": [stretch(), image("Art/Level/background")]}


def call(target, what):
    return {"type": "ButtonCall", "target": {"ref": target}, "call": what}


def button(name, x, y, w, h, sprite, what, target="menu", label=None, size=60, anchor=(0.5, 0.5), oid=None):
    o = {"name": name, "components": [rect(x, y, w, h, anchor), image(sprite, raycast=True), {"type": "Button"},
                                      call(target, what)]}
    if label:
        o["children"] = [{"name": "Label", "components": [rect(0, 8, w - 20, h - 20), text(label, size, color="#ffffff")]}]
    if oid:
        o["id"] = oid
    return o


def bar(oid):
    """The progress bar: background pill with a filled image that starts empty."""
    return {"name": "Loading Bar", "components": [rect(0, -560, 800, 60), image("Art/UI/loading_bar_bg")], "children": [
        {"id": oid, "name": "Fill", "components": [stretch(), {
            "type": "Image", "sprite": "Art/UI/loading_bar_fill", "imageType": "Filled", "fillMethod": "Horizontal",
            "fillAmount": 0, "raycastTarget": False}]}]}


def managers():
    # The long-lived managers: the first scene that carries them creates them, later copies remove themselves.
    # The cross-promotion manager starts its exchange on its first frame, so it comes early: the panel's
    # games are fetched while the player is still on the splash and the menu.
    return [{"template": "Prefebs/Managers/GameManager"}, {"template": "Prefebs/Managers/SoundManager"},
            {"template": "Prefebs/Managers/CoinManager"}, {"template": "Prefebs/Managers/CP_Manager"}]


def make_startup():
    # Index 0 of the build list: the managers come to life here, then the consent step asks about
    # advertising (its form needs the event system) and moves on.
    write("scenes/Startup.json", {"objects": [camera()] + managers() + [
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Consent", "components": [{"type": "ConsentManagementSystem"}]}]})


def make_splash():
    write("scenes/Splash.json", {"objects": [
        camera(),
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        canvas("Splash Canvas", [
            background(),
            {"name": "Logo", "components": [rect(0, 260, 900, 400), image("Art/UI/logo")]},
            bar("splashFill"),
            {"name": "Caption", "components": [rect(0, -470, 800, 80), text("Loading...", 48, color=DARK)]}]),
        # The advertising manager's object: switched on when the bar is full, and kept from then on.
        {"id": "ads", "name": "Ads", "template": "Prefebs/Managers/AdsManager", "active": False},
        {"name": "Splash", "components": [{"type": "Splash", "Loading": {"ref": "splashFill"}, "First_Scene": "Menu",
                                           "Ads": {"ref": "ads"}}]}]})


def make_loading():
    # The figure walks from the left edge to the right across a little path, then waits.
    way = [(-420, -250), (-200, -250), (-100, -180), (120, -180), (220, -250), (420, -250)]
    parts = walker_parts("Art/Characters/Green 1")
    for i, p in enumerate(parts["children"]):
        p["id"] = f"part{i}"
    figure = {"id": "figure", "name": "LoadingCharacter", "position": [way[0][0], way[0][1]], "components": [
        ANIMATOR, {"type": "LoadingCharacter", "t": 2.2,
                   "points": [{"ref": f"way{i}"} for i in range(len(way))]},
        # The figure wears the walker skin the player selected in the shop.
        {"type": "SkinLook", "Colour": "Green", "Parts": [{"ref": f"part{i}"} for i in range(len(parts["children"]))],
         "PartNames": [p["components"][1]["sprite"].rsplit("/", 1)[1] for p in parts["children"]]}],
              "children": [parts]}
    points = {"name": "Way Points", "components": [rect(0, 0, 0, 0)], "children": [
        {"id": f"way{i}", "name": f"Point {i + 1}", "components": [rect(x, y, 10, 10)]} for i, (x, y) in enumerate(way)]}
    write("scenes/Loading.json", {"objects": [
        camera(),
        canvas("Loading Canvas", [
            background(),
            {"name": "Logo", "components": [rect(0, 380, 900, 400), image("Art/UI/logo")]},
            points, figure, bar("loadingFill"),
            {"name": "Caption", "components": [rect(0, -470, 800, 80), text("Loading...", 48, color=DARK)]}]),
        {"name": "Loading", "components": [{"type": "LoadScene", "Loading": {"ref": "loadingFill"}}]}]})


def make_level_templates():
    write("resources/Prefebs/Menu/Level Page.json", {"object": {"name": "Page", "components": [
        stretch(), {"type": "FlexibleGridLayout", "fitType": "FixedColumns", "columns": 3, "fitX": True, "fitY": False,
                    "cellsize": [220, 220], "spacing": [36, 36]}]}})
    # Child 0 is the lock (a dark veil over the tile with a padlock badge), child 1 the label.
    write("resources/Prefebs/Menu/Level Button.json", {"object": {"name": "Level", "components": [
        rect(0, 0, 220, 220), image("Art/UI/level_tile", raycast=True), {"type": "Button"}], "children": [
        {"name": "Lock", "components": [stretch(), image("Art/UI/level_tile", "#2b2d4280")], "children": [
            {"name": "Padlock", "components": [rect(80, 80, 52, 66), image("Art/UI/lock")]}]},
        {"name": "Label", "components": [rect(0, 6, 200, 90), text("LV 1", 56, color=DARK)]}]}})


def make_menu():
    top = [
        {"id": "gemBar", "name": "Gem Bar", "components": [rect(210, -90, 300, 110, (0, 1)), image("Art/UI/gem_bar")],
         "children": [{"id": "gemCounter", "name": "Gem Counter", "components": [rect(0, 0, 300, 110)], "children": [
             {"name": "Icon", "components": [rect(-95, 0, 80, 80), image("Art/Pickups/coin")]},
             {"name": "Amount", "components": [rect(40, 2, 190, 90), text("0", 56, color="#ffffff")]}]}]},
        {"id": "soundToggle", "name": "Sound Button", "components": [
            rect(-250, -90, 120, 120, (1, 1)), image("Art/UI/sound_on", raycast=True), {"type": "Button"}]},
        {"id": "musicToggle", "name": "Music Button", "components": [
            rect(-100, -90, 120, 120, (1, 1)), image("Art/UI/music_on", raycast=True), {"type": "Button"}]},
        {"id": "shapesToggle", "name": "Shapes Button", "components": [
            rect(-400, -90, 120, 120, (1, 1)), image("Art/UI/shapes_on", raycast=True), {"type": "Button"}]},
    ]
    middle = [
        {"name": "Logo", "components": [rect(0, 470, 900, 400), image("Art/UI/logo")]},
        button("Play Button", 0, 60, 560, 180, "Art/UI/button", "PlayNewest()", target="levels", label="Play", size=84)
        | {"children": [{"name": "Label", "components": [rect(0, 30, 520, 100), text("Play", 80, color="#ffffff")]},
                        {"id": "playText", "name": "Level", "components": [rect(0, -38, 520, 60),
                                                                           text("Level 1", 40, color="#e8fff0")]}]},
        button("Levels Button", 0, -160, 460, 150, "Art/UI/button_blue", "LevelSelection_Scene(true)", target="levels",
               label="Levels", size=64),
        button("Shop Button", 0, -350, 460, 150, "Art/UI/button_orange", "SceneName(Shop)", label="Shop", size=64),
    ]
    bottom = [
        button("Rate Button", -300, 130, 130, 130, "Art/UI/rate", "RateUs()", anchor=(0.5, 0)),
        button("More Games Button", 0, 130, 130, 130, "Art/UI/more", "MoreGames()", anchor=(0.5, 0)),
        button("Privacy Button", 300, 130, 130, 130, "Art/UI/privacy", "PrivacyPolicy()", anchor=(0.5, 0)),
    ] + [{"name": n + " Caption", "components": [rect(x, 40, 300, 60, (0.5, 0)), text(n, 36, color=DARK)]}
         for n, x in (("Rate us", -300), ("More games", 0), ("Privacy", 300))]
    panel = {"id": "levelPanel", "name": "Level Panel", "active": False, "components": [
        stretch(), image("Art/UI/white", "#00000099", True)], "children": [
        {"name": "Panel", "components": [rect(0, 0, 960, 1240), image("Art/UI/panel")], "children": [
            {"name": "Title", "components": [rect(0, 500, 700, 110), text("Levels", 84, color=DARK)]},
            button("Close Button", 400, 540, 110, 110, "Art/UI/close", "LevelSelection_Scene(false)", target="levels"),
            {"id": "pages", "name": "Pages", "components": [rect(0, 30, 732, 732)]},
            {"id": "pageText", "name": "Page Number", "components": [rect(0, -470, 300, 80), text("", 48, color="#666666")]},
            button("Back Button", -300, -470, 130, 130, "Art/UI/arrow", "ChangePage(false)", target="levels", oid="back")
            | {"scale": [-1, 1, 1]},
            button("Next Button", 300, -470, 130, 130, "Art/UI/arrow", "ChangePage(true)", target="levels", oid="next")]}]}
    write("scenes/Menu.json", {"objects": [
        camera(),
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        *managers(),
        canvas("Menu Canvas", [
            background(),
            {"name": "Safe Area", "components": [stretch(), {"type": "SafeArea"}], "children": top + middle + bottom},
            panel]),
        {"id": "menu", "name": "Menu", "components": [
            {"type": "Targets", "Text_Targets": [{"ref": "gemCounter"}]}, {"type": "GotoScene"},
            {"type": "BackKey", "SceneName": "", "Panels": [{"ref": "levelPanel"}]}]},
        # One switch each, so each shows its own picture (speaker, notes).
        {"name": "Settings", "components": [
            {"type": "SounOnOff", "Button": ["Art/UI/sound_off", "Art/UI/sound_on"], "Sound": {"ref": "soundToggle"}},
            {"type": "SounOnOff", "Button": ["Art/UI/music_off", "Art/UI/music_on"], "Music": {"ref": "musicToggle"}},
            {"type": "ColourShapesSwitch", "Button": ["Art/UI/shapes_off", "Art/UI/shapes_on"],
             "Toggle": {"ref": "shapesToggle"}}]},
        {"id": "levels", "name": "Level Selection", "components": [{
            "type": "LevelSelection", "Level_Panel": {"ref": "levelPanel"}, "Buttons": [{"ref": "back"}, {"ref": "next"}],
            "Scene": {"ref": "menu"}, "PageTemplate": "Prefebs/Menu/Level Page",
            "ButtonTemplate": "Prefebs/Menu/Level Button", "PageParent": {"ref": "pages"}, "PerPage": 9,
            "PageNumber": {"ref": "pageText"}, "PlayText": {"ref": "playText"}}]}]})


if __name__ == "__main__":
    make_startup()
    make_splash()
    make_loading()
    make_level_templates()
    make_menu()
    print("wrote the start-up, splash, menu and loading scenes")
