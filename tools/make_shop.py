#!/usr/bin/env python3
"""Writes the shop scene (scenes/Shop.json): the coin counter, the walker and house tabs, one
grid of skins per kind, one spin wheel per tab with its price, the reward button and the home
button. Run from the repository root:
    python3 tools/make_shop.py
Canvas units: 1080 wide (the canvas matches the screen's width), y up."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_levels import CANVAS_ADJUST, LEVELS, image, rect, text, write  # noqa: E402

SKINS = 6           # walker and house skins on sale, skin 1 the free default
SPIN_PRICE = 100    # coins per spin
ITEM_POP = [0, 0, 0]  # items start shrunk: a tab pops its items in


def stretch(left=0, right=0, top=0, bottom=0):
    """A rect filling its parent, inset by the margins."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "sizeDelta": [-(left + right), -(top + bottom)], "anchoredPosition": [(left - right) / 2, (bottom - top) / 2]}


def box(x0, y0, x1, y1):
    """A rect spanning a fraction of its parent."""
    return {"type": "RectTransform", "anchorMin": [x0, y0], "anchorMax": [x1, y1], "pivot": [0.5, 0.5],
            "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}


def label(t, size, x=0, y=6, w=400, h=120, color="#ffffff", align="MiddleCenter"):
    return {"name": "Label", "components": [rect(x, y, w, h), text(t, size, align, color=color)]}


def item(kind, n):
    player = kind == "Walker"
    icon = f"Art/Characters/Green {n}/full" if player else f"Slicing/House/Blue {n}"
    oid = f"{kind.lower()}{n}"
    return {"id": oid, "name": f"{kind} {n}", "scale": ITEM_POP, "components": [
        rect(w=240, h=240), image("Art/UI/shop_item_locked", raycast=True) | {"preserveAspect": True},
        {"type": "Button"},
        {"type": "ParticleSystem", "count": 28, "lifetime": 0.9, "speed": 2.6, "spread": 360, "gravity": 2.5,
         "sprite": "Art/Pickups/particle", "startColor": "#ffb020", "endColor": "#ff5fa700",
         "startSize": 0.4, "endSize": 0.08},
        {"type": "ParticleRenderer", "sortingOrder": 25},
        {"type": "UnlockItem", "particle": {"ref": oid}, "Spin": {"ref": "shop"}, "Bg_img": {"ref": oid},
         "Lock": {"ref": oid + "Lock"}, "sp_Img": ["Art/UI/shop_item_selected", "Art/UI/shop_item_owned"],
         "itemId": n, "Player": player, "House": not player}],
        "children": [
            {"name": "Icon", "components": [
                box(0.2, 0.14, 0.8, 0.86), image(icon) | {"preserveAspect": True}]},
            {"id": oid + "Lock", "name": "Lock", "components": [
                box(0.3, 0.16, 0.7, 0.5), image("Art/UI/lock_badge") | {"preserveAspect": True}]}]}


def grid(kind):
    return {"id": kind.lower() + "Grid", "name": f"{kind} Grid", "components": [
        stretch(),
        {"type": "FlexibleGridLayout", "fitType": "FixedColumns", "columns": 2, "fitX": True, "fitY": True,
         "spacing": [24, 24], "padding": [60, 60, 10, 10]}],
        "children": [item(kind, n) for n in range(1, SKINS + 1)]}


def tab(kind, x, sprite, other):
    own, their = kind.lower(), other.lower()
    return {"id": own + "Tab", "name": f"{kind} Tab", "components": [
        rect(x, -240, 440, 130, (0.5, 1)), image(sprite, raycast=True), {"type": "Button"},
        {"type": "ShopTab", "Show": [{"ref": own + "Wheel"}, {"ref": own + "Marker"}],
         "Hide": [{"ref": their + "Wheel"}, {"ref": their + "Marker"}]}],
        "children": [
            label(kind + "s", 56),
            {"id": own + "Marker", "name": "Marker", "active": kind == "Walker",
             "components": [rect(0, -76, 300, 12), image("Art/UI/white", "#ff9326")]}]}


def wheel(kind):
    own = kind.lower()
    return {"id": own + "Wheel", "name": f"{kind} Wheel", "active": kind == "Walker", "components": [
        rect(0, 0, 0, 0) | {"anchorMin": [0, 0], "anchorMax": [1, 0]},
        {"type": "Spin", "spinButton": {"ref": own + "Spin"}, "spinRewardButton": {"ref": "reward"},
         "Spin_price": SPIN_PRICE, "Spin_Tag": {"ref": own + "Price"}, "spin_Item": "Player" if kind == "Walker" else "House",
         "Manager": {"ref": "shop"}}],
        "children": [{"id": own + "Spin", "name": "Spin Button", "components": [
            rect(0, 280, 560, 170, (0.5, 0)), image("Art/UI/button_orange", raycast=True), {"type": "Button"}],
            "children": [
                {"name": "Wheel", "components": [rect(-200, 8, 130, 130), image("Art/UI/wheel")]},
                {"name": "Pointer", "components": [rect(-200, 66, 26, 39), image("Art/UI/wheel_pointer")]},
                label("Spin", 64, 10, 30, 260, 80),
                {"name": "Price Row", "components": [rect(40, -30, 300, 64)], "children": [
                    {"name": "Coin", "components": [rect(-50, 0, 56, 56), image("Art/Pickups/coin")]},
                    {"id": own + "Price", "name": "Price", "components": [
                        rect(64, 0, 140, 64), text(str(SPIN_PRICE), 50, "MiddleLeft", color="#ffffff")]}]}]}]}


def make_shop_scene():
    ui = {"name": "UI", "components": [
        {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": {"ref": "camera"}, "sortingOrder": 10},
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        CANVAS_ADJUST, {"type": "RectTransform"}], "children": [
        # Everything sits inside the screen's safe area; the top strip reaches up behind a notch.
        {"name": "Safe Area", "components": [stretch(), {"type": "SafeArea"}], "children": [
        {"name": "Top Fill", "components": [rect(0, 0, 0, 400, (0.5, 1), (0.5, 0)) | {"anchorMin": [0, 1], "anchorMax": [1, 1]},
                                             image("Art/UI/white", "#74a6f0")]},
        {"name": "Top Bar", "components": [rect(0, 0, 0, 160, (0.5, 1), (0.5, 1)) | {"anchorMin": [0, 1], "anchorMax": [1, 1]},
                                            image("Art/UI/bar")]},
        {"name": "Title", "components": [rect(0, -80, 400, 110, (0.5, 1)), text("Shop", 72, color="#ffffff")]},
        {"name": "Gem Bar", "components": [rect(-375, -80, 270, 100, (0.5, 1)), image("Art/UI/gem_bar")],
         "children": [{"id": "gemCounter", "name": "Gem Counter", "components": [rect(0, 0, 270, 100)], "children": [
             {"name": "Icon", "components": [rect(-88, 0, 78, 78), image("Art/Pickups/coin")]},
             {"name": "Amount", "components": [rect(38, 2, 170, 90), text("0", 56, "MiddleCenter", color="#ffffff")]}]}]},
        {"id": "home", "name": "Home Button", "components": [
            rect(440, -80, 120, 120, (0.5, 1)), image("Art/UI/home", raycast=True), {"type": "Button"},
            {"type": "ButtonCall", "target": {"ref": "goto"}, "call": "SceneName(Menu)"}]},
        {"name": "Tabs", "components": [stretch()], "children": [
            tab("Walker", -230, "Art/UI/button_blue", "House"), tab("House", 230, "Art/UI/button_blue", "Walker")]},
        {"name": "Items", "components": [stretch(top=330, bottom=470)], "children": [grid("Walker"), grid("House")]},
        wheel("Walker"), wheel("House"),
        {"id": "reward", "name": "Reward Button", "components": [
            rect(0, 110, 460, 150, (0.5, 0)), image("Art/UI/button", raycast=True), {"type": "Button"}], "children": [
            {"name": "Video", "components": [rect(-150, 8, 96, 96), image("Art/UI/play_icon")]},
            label("+50", 60, 20, 12, 160, 100),
            {"name": "Coin", "components": [rect(135, 10, 64, 64), image("Art/Pickups/coin")]}]},
    ]}]}
    shop = {"id": "shop", "name": "ShopSpins", "components": [{
        "type": "ShopSpins", "TopButtons": [{"ref": "walkerTab"}, {"ref": "houseTab"}],
        "spinRewardButton": {"ref": "reward"},
        "Player_Spin_Items": [{"ref": f"walker{n}"} for n in range(1, SKINS + 1)],
        "House_Spin_Items": [{"ref": f"house{n}"} for n in range(1, SKINS + 1)]}]}
    objects = [
        {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#d7ecff"}]},  # the screen's backdrop: a clear costs nothing
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "GameManager", "components": [{"type": "GameManager", "Max_Levels": len(LEVELS)}]},
        {"template": "Prefebs/Managers/SoundManager"},
        {"template": "Prefebs/Managers/CoinManager"},
        shop,
        ui,
        {"name": "Targets", "components": [{"type": "Targets", "Text_Targets": [{"ref": "gemCounter"}]}]},
        {"id": "goto", "name": "GotoScene", "components": [{"type": "GotoScene"}, {"type": "BackKey", "SceneName": "Menu"}]},
    ]
    write("scenes/Shop.json", {"objects": objects})


if __name__ == "__main__":
    make_shop_scene()
    print("wrote the shop scene")
