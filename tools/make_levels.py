#!/usr/bin/env python3
"""Writes the game's authored content from compact descriptions: walker templates, line
materials, the level templates and the gameplay scene. Run from the repository root:
    python3 tools/make_levels.py
Level coordinates are canvas units of the level canvas (1080 wide, centre at 0,0, y up)."""
import json, math, os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "resources")
COLOURS = {"Green": "#3cb371", "Blue": "#3d7be0", "Pink": "#ee5fa7", "Yellow": "#f5c518"}
COLOUR_INDEX = {"Green": 0, "Blue": 1, "Pink": 2, "Yellow": 3}
HOUSE_SIZE = [220, 240]
WALKER_SKINS = 6  # art for skins 3 and up comes from tools/make_skins.py


def lighten(hex_colour, amount):
    """A colour moved `amount` of the way to white, as #rrggbb."""
    rgb = [int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(c + (255 - c) * amount):02x}" for c in rgb)


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def rect(x=0, y=0, w=100, h=100, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "sizeDelta": [w, h], "anchoredPosition": [x, y]}


def image(sprite, color=None, raycast=False):
    c = {"type": "Image", "sprite": sprite, "raycastTarget": raycast}
    if color:
        c["color"] = color
    return c


# ---- walkers --------------------------------------------------------------------------------

def walker_parts(art):
    """The visual child: body parts placed as drawn (facing left)."""
    def part(name, svg, x, y, w, h, pivot=(0.5, 0.5)):
        return {"name": name, "components": [rect(w=w, h=h, pivot=pivot), image(f"{art}/{svg}")],
                "position": [x, y]}
    return {"id": "visual", "name": "Player", "children": [
        part("Leg Back", "leg", 12, -40, 36, 60, (0.5, 0.9)),
        part("Leg Front", "leg", -12, -40, 36, 60, (0.5, 0.9)),
        part("Body", "body", 0, 0, 135, 165),
        part("Arm", "arm", 8, 10, 30, 60, (0.5, 0.85)),
        part("Head", "head", -6, 110, 120, 120),
    ]}


ANIMATOR = {"type": "Animator", "initial": "Idle", "states": [
    {"name": "Idle", "motion": "Bob", "amplitude": 0.01, "frequency": 1.2, "body": "Player/Body"},
    {"name": "Walk", "motion": "Walk", "amplitude": 0.02, "frequency": 4, "swing": 28,
     "body": "Player/Body", "limbs": ["Player/Leg Back", "Player/Leg Front", "Player/Arm"]},
    {"name": "Push", "motion": "Squash", "amplitude": 0.02, "frequency": 3, "swing": 14,
     "body": "Player/Body", "limbs": ["Player/Arm"]},
    {"name": "Collide", "motion": "Shake", "amplitude": 0.03, "frequency": 9, "swing": 12, "body": "Player"},
]}


def walker_template(name, art, tag, player):
    return {"object": {
        "id": "root", "name": name, "tag": tag,
        "components": [
            {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0, "freezeRotation": True},
            {"type": "CircleCollider2D", "enabled": False, "isTrigger": player, "radius": 55, "offset": [0, 20]},
            {"type": "Character", "is_Player": player, "Player": {"ref": "visual"}, "Check": {"ref": "check"},
             "sp": ["Art/Marks/tick", "Art/Marks/cross"]},
            ANIMATOR,
        ],
        "children": [
            walker_parts(art),
            {"id": "check", "name": "Check", "active": False, "position": [0, 230],
             "components": [rect(w=96, h=96), image("Art/Marks/tick")]},
        ]}}


def make_walkers():
    for colour in COLOURS:
        for k in range(1, WALKER_SKINS + 1):
            write(f"resources/Prefebs/Characters/{colour}- Character {k}.json",
                  walker_template(f"{colour}- Character {k}", f"Art/Characters/{colour} {k}", "Player", True))
    write("resources/Prefebs/Characters/Thief- Character.json",
          walker_template("Thief- Character", "Art/Characters/Thief", "Thief", False))
    write("resources/Prefebs/Characters/Obstacles- Character.json",
          walker_template("Obstacles- Character", "Art/Characters/Obstacles", "Obstacles", False))
    for colour, hexc in COLOURS.items():
        write(f"resources/Materials/Line {colour}.json", {"colors": {"_Color": hexc}})
    write("resources/Materials/Line Hint.json", {"colors": {"_Color": "#ffffff"}})
    write("resources/Materials/Line Thief.json", {"colors": {"_Color": "#55555599"}})


# ---- levels ---------------------------------------------------------------------------------

def resample(points, n):
    """n points along a polyline that keep its corners, the rest spread by length."""
    seg = [math.dist(points[i], points[i + 1]) for i in range(len(points) - 1)]
    extra = max(0, n - len(points))
    total = sum(seg) or 1
    share = [int(extra * d / total) for d in seg]
    for i in sorted(range(len(seg)), key=lambda i: -seg[i])[:extra - sum(share)]:
        share[i] += 1
    out = [list(points[0])]
    for (a, b), k in zip(zip(points, points[1:]), share):
        for j in range(1, k + 2):
            t = j / (k + 1)
            out.append([round(a[0] + (b[0] - a[0]) * t, 1), round(a[1] + (b[1] - a[1]) * t, 1)])
    return out


def line_object(name, oid, pts, material, width, active, reso=None, world=False):
    comps = [{"type": "LineRenderer", "positions": [[p[0], p[1], 0] for p in pts],
              "startWidth": width, "endWidth": width, "numCapVertices": 90, "sortingOrder": 2,
              "useWorldSpace": world, "sharedMaterial": material}]
    if reso is not None:
        comps.append({"type": "HintLine", "Reso": reso})
    return {"id": oid, "name": name, "active": active, "components": comps}


# ---- hazards --------------------------------------------------------------------------------
# Roads, vehicles, barrier zones and their bars sit on layer 2: paths may be drawn across them
# (the drawer's queries leave that layer out). Obstacles stay on the default layer and block paths.
VEHICLES = {"Car": ("Art/Level/car", [200, 110], [170, 84]), "Bus": ("Art/Level/bus", [300, 120], [272, 94])}
ROAD_HALF = 90  # the road strip is 180 high


def layer_canvas(order):
    """A canvas nested in the level's that only sets the drawing order of what it holds: roads and
    barrier zones draw under the drawn paths (sorting order 3), vehicles, posts and bars over them."""
    return {"type": "Canvas", "renderMode": "WorldSpace", "sortingOrder": order}


def make_vehicles():
    for name, (art, size, box) in VEHICLES.items():
        write(f"resources/Prefebs/Vehicles/{name}.json", {"object": {
            "name": name, "tag": "Vehical", "layer": 2, "components": [
                {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0, "freezeRotation": True},
                {"type": "BoxCollider2D", "isTrigger": True, "size": box},
                {"type": "Vehical"}],
            "children": [{"name": "Body", "layer": 2, "components": [rect(w=size[0], h=size[1]), image(art), layer_canvas(4)]}]}})


def road_objects(i, road):
    """A road strip across the level with its two ends; vehicles drive from Start to End (left to
    right) or, reversed, from End to Start, mirrored."""
    y = road["y"]
    x0, x1 = road.get("span", [-700, 700])
    rid = f"road{i}"
    comp = {"type": "Road", "Reverse": road.get("reverse", False), "Loop": road.get("loop", False),
            "StartPoint": {"ref": f"{rid}start"}, "EndPoint": {"ref": f"{rid}end"},
            "Vehical_Prefeb": f"Prefebs/Vehicles/{road.get('vehicle', 'Car')}",
            "Anim_Duration": road["duration"], "Delay": road.get("delay", 1.0),
            "Size": road.get("size", 1.0), "Total_vehicals": road.get("count", 1)}
    s0, s1 = road.get("strip", [-600, 600])  # the drawn strip; a road may end short of the edge
    strip = {"name": "Strip", "layer": 2, "components": [rect((s0 + s1) / 2, 0, s1 - s0, 2 * ROAD_HALF),
                                                          image("Art/Level/road")]}
    return {"id": rid, "name": road.get("name", f"Road {i + 1}"), "layer": 2,
            "components": [rect(0, y, 1080, 2 * ROAD_HALF), comp, layer_canvas(1)],
            "children": [strip,
                         {"id": f"{rid}start", "name": "StartPoint", "position": [x0, 0]},
                         {"id": f"{rid}end", "name": "EndPoint", "position": [x1, 0]}]}


BAR_RAISED = 75 + 130  # the bar waits above the gap once shown, then drops to local y 75 across it


def barrier_group_objects(g, group):
    """A barrier group: each gate a trigger zone between two posts, with a bar shown when the
    group is ready that drops across the gap when it closes."""
    gid = f"group{g}"
    out = [{"id": gid, "name": f"Barrier Group {g + 1}", "components": [
        {"type": "BarrierList", "barrier_list": [{"ref": f"{gid}gate{k}"} for k in range(len(group))]}]}]
    for k, gate in enumerate(group):
        x, y = gate["at"]
        w, h = gate.get("size", [240, 120])
        zid = f"{gid}gate{k}"
        out.append({"id": zid, "name": f"Barrier {g + 1}.{k + 1}", "layer": 2, "components": [
            rect(x, y, w, h), image("Art/UI/white", "#ffe07a55"),
            {"type": "BoxCollider2D", "isTrigger": True, "size": [w, h]},
            {"type": "Barrier", "_main": {"ref": gid}, "_Barrier": {"ref": f"{zid}bar"}}, layer_canvas(1)],
            "children": [
                {"name": "Post Left", "layer": 2, "components": [rect(-w / 2 - 20, 10, 60, 90), image("Art/Level/barrier_post"),
                                                                 layer_canvas(4)]},
                {"name": "Post Right", "layer": 2, "components": [rect(w / 2 + 20, 10, 60, 90), image("Art/Level/barrier_post"),
                                                                  layer_canvas(4)]},
                {"name": "Bar Holder", "layer": 2, "components": [rect(0, -75, w, h), layer_canvas(4)], "children": [
                    {"id": f"{zid}bar", "name": "Bar", "layer": 2, "active": False,
                     "components": [rect(0, BAR_RAISED, w + 40, 40), image("Art/Level/barrier")]}]}]})
    return out


def obstacle_object(i, ob):
    """A rock (static, tag "Obstacles") or a crate on a dynamic body that an Obstacles component
    holds still once something pushes it."""
    x, y = ob["at"]
    kind = ob.get("kind", "rock")
    comps = []
    if kind == "rock":
        r = ob.get("radius", 55)
        comps.append({"type": "CircleCollider2D", "radius": r})
        art, size = "Art/Level/rock", [2.2 * r, 2 * r]
    else:
        w = ob.get("size", 100)
        comps += [{"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0, "freezeRotation": True,
                   "mass": ob.get("mass", 1)},
                  {"type": "BoxCollider2D", "size": [w, w]}]
        art, size = "Art/Level/crate", [w, w]
    if kind != "rock" or "pushes" in ob:
        hold = {"type": "Obstacles", "pushForce": ob.get("pushForce", 1)}
        if "pushes" in ob:  # a pusher: holds and pushes another body from the first frame
            hold["obstacle"] = {"ref": ob["pushes"]}
        comps.append(hold)
    o = {"name": ob.get("name", f"{kind.title()} {i + 1}"), "tag": ob.get("tag", "Obstacles"), "position": [x, y],
         "components": comps, "children": [{"name": "Art", "components": [rect(w=size[0], h=size[1]), image(art)]}]}
    if "id" in ob:
        o["id"] = ob["id"]
    return o


def tip_object(line):
    """A level that brings in an idea says so in one short line at the top of the board, clear of the
    houses below it and of the diamond counter on its right."""
    return {"name": "Tip", "components": [rect(-120, 590, 780, 64), image("Art/UI/white", "#ffffffb8")],
            "children": [{"name": "Tip Text", "components": [rect(0, 0, 770, 60), text(line, 36, color="#2f5130")]}]}


def level_template(n, layout):
    children = []
    houses = []
    roads = []
    # Decoration first so it draws under everything; roads under walls, houses and walkers.
    for i, road in enumerate(layout.get("roads", [])):
        children.append(road_objects(i, road))
        roads.append({"ref": f"road{i}"})
    for g, group in enumerate(layout.get("barriers", [])):
        children.extend(barrier_group_objects(g, group))
    for i, ob in enumerate(layout.get("obstacles", [])):
        children.append(obstacle_object(i, ob))
    for i, wall in enumerate(layout.get("walls", [])):
        x, y, w, h = wall
        children.append({"name": f"Wall {i + 1}", "tag": "Untagged", "components": [
            rect(x, y, w, h), image("Art/Level/wall"), {"type": "BoxCollider2D", "size": [w, h]}]})
    for colour, (x, y) in layout["houses"]:
        hid = f"house{colour}"
        houses.append({"ref": hid})
        children.append({"id": hid, "name": f"House {colour}", "components": [
            rect(x, y, *HOUSE_SIZE), image(f"Slicing/House/{colour} 1"),
            {"type": "BoxCollider2D", "isTrigger": True, "size": [150, 170], "offset": [0, -10]},
            {"type": "HouseType", "_color": colour, "Collider_Rect": [[150, 170], [150, 170]]}],
            "children": [{"name": "Door", "position": [0, -70]}]})
    for i, (x, y) in enumerate(layout.get("diamonds", [])):
        # Layer 2 keeps pickups out of the drawer's queries: a path may run over a diamond.
        children.append({"name": f"Diamond {i + 1}", "layer": 2, "components": [
            rect(x, y, 80, 80), image("Art/Pickups/diamond"),
            {"type": "CircleCollider2D", "isTrigger": True, "radius": 36},
            {"type": "MoveDiamond", "diamond": {"ref": "diamondCounter"}}]})
    hint = []
    for w_index, walker in enumerate(layout["walkers"]):
        kind = walker["kind"]
        x, y = walker["at"]
        did = f"drawer{w_index}"
        holder = f"lines{w_index}"
        holder_ios = f"linesIos{w_index}"
        pc = {"type": "PathCreater", "Level": {"ref": "root"}, "Indicate": {"ref": f"ind{w_index}"},
              "parent": {"ref": holder}, "width": 0.14}
        drawer_children = [{"id": f"ind{w_index}", "name": "Indicator", "active": False,
                            "components": [rect(0, 190, 64, 64), image("Art/Marks/indicator")]}]
        extra = []
        if kind in COLOURS:
            pc.update({"can_Draw": True, "PlayerID": [c for c, _ in layout["houses"]].index(kind),
                       "lineColor": COLOURS[kind], "lineMaterial": f"Materials/Line {kind}"})
            name, tag = f"{kind} Drawer", f"{kind}Man"
            hint.append((kind, walker["solution"]))
        else:
            route = walker["route"]
            pc.update({"Ready_Move": True, "IOSparent": {"ref": holder_ios},
                       "points": [{"ref": f"r{w_index}_{i}"} for i in range(len(route))],
                       "IOS_points": [{"ref": f"ri{w_index}_{i}"} for i in range(len(route))],
                       "lineColor": "#555555", "lineMaterial": "Materials/Line Thief"})
            name, tag = f"{kind} Drawer", "Untagged"
            for prefix, hid_ in (("r", holder), ("ri", holder_ios)):
                pts = [{"id": f"{prefix}{w_index}_{i}", "name": f"Point {i + 1}", "position": [px, py]}
                       for i, (px, py) in enumerate(route)]
                extra.append({"id": hid_ + "Points", "name": f"{kind} Route Points" + (" IOS" if prefix == "ri" else ""),
                              "children": pts})
        children.append({"id": did, "name": name, "tag": tag, "components": [
            rect(x, y, 170, 240), image("Art/UI/white", "#ffffff00", True), pc], "children": drawer_children})
        children.append({"id": holder, "name": f"{name} Lines", "active": kind in COLOURS,
                         "children": [] if kind in COLOURS else [
                             line_object("Route", f"route{w_index}", [[x, y]] + walker["route"], "Materials/Line Thief", 0.06, True)]})
        if kind not in COLOURS:
            children.append({"id": holder_ios, "name": f"{name} Lines IOS", "active": False, "children": [
                line_object("Route", f"routeIos{w_index}", [[x, y]] + walker["route"], "Materials/Line Thief", 0.06, True)]})
        children.extend(extra)
    # The hint shows every player walker's solution as one dotted-looking line per walker.
    def hint_object(oid, name):
        lines = []
        for i, (colour, s) in enumerate(hint):
            line = line_object(f"Hint {i + 1}", f"{oid}{i}", resample(s, 20), "Materials/Line Hint", 0.07, True,
                               reso=[[0, 0, 2400]])
            # Opaque and pale: the walker's colour, halfway to white, reads as "the way to go".
            pale = lighten(COLOURS[colour], 0.45)
            line["components"][0].update({"startColor": pale, "endColor": pale, "sortingOrder": 2})
            lines.append(line)
        return {"id": oid, "name": name, "active": False, "children": lines}
    if "tip" in layout:
        children.append(tip_object(layout["tip"]))
    children.append(hint_object("hint", "Hint"))
    children.append(hint_object("hintIos", "IOS_Hint"))
    children.append({"id": "diamondPanel", "name": "Diamond Panel", "scale": [0, 0, 1], "components": [
        rect(380, 620, 220, 90), image("Art/UI/gem_bar"),
        {"type": "TweenAnimation", "animations": [
            {"name": "In", "kind": "Scale", "from": [0, 0, 1], "to": [1, 1, 1], "duration": 0.3, "ease": "OutBack"},
            {"name": "Out", "kind": "Scale", "to": [0, 0, 1], "duration": 0.25, "ease": "InBack"}]}],
        "children": [
            {"name": "Icon", "components": [rect(-50, 0, 70, 70), image("Art/Pickups/diamond")]},
            {"id": "diamondAmount", "name": "Amount", "components": [
                rect(30, 0, 100, 80), text("0", 56, "MiddleLeft")]},
            {"id": "diamondCounter", "name": "Diamond Counter", "components": [
                {"type": "DiamondCollect", "Amount": {"ref": "diamondAmount"}}]}]})
    children.extend(lesson_objects(n, layout))
    level = {"type": "Level", "Hint": {"ref": "hint"}, "IOS_Hint": {"ref": "hintIos"},
             "Diamond_Collect": {"ref": "diamondPanel"}, "Houses": houses}
    if roads:
        level["_road"] = roads
    return {"object": {"id": "root", "name": f"Level {n}", "components": [
        # Above the drawn lines (sorting order 3): walkers and houses stand on their paths.
        {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "sortingOrder": 5},
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"type": "RectTransform"}, level], "children": children}}


def lesson_objects(n, layout):
    """The first levels' lessons (Lesson): on level 1 a hand draws the walker's way home until the
    first press; on level 2 a line of advice stays until the walkers set off."""
    lesson = {"type": "Lesson", "Level_No": n - 1}
    children = []
    if n == 1:
        lesson.update({"Hand": {"ref": "lessonHand"}, "Trail": {"ref": "lessonTrail"},
                       "Route": layout["walkers"][0]["solution"]})
        trail = line_object("Trail", "lessonTrail", [[0, 0]], "Materials/Line Hint", 0.09, False)
        pale = lighten(COLOURS[layout["walkers"][0]["kind"]], 0.3)
        trail["components"][0].update({"startColor": pale, "endColor": pale, "sortingOrder": 4})
        children.append(trail)
        # The pivot is the fingertip, which runs along the way.
        children.append({"id": "lessonHand", "name": "Hand", "active": False, "components": [
            rect(0, 0, 96, 120, pivot=(0.46, 0.96)), image("Art/UI/hand")]})
    elif n == 2:
        lesson["Prompt"] = {"ref": "lessonPrompt"}
        children.append({"id": "lessonPrompt", "name": "Prompt", "active": False, "components": [
            rect(0, 610, 1000, 76), image("Art/UI/white", "#1d2b3a99")], "children": [
            {"name": "Text", "components": [rect(0, 0, 980, 70), text("They set off once every walker has a path", 36,
                                                                      color="#ffffff")]}]})
    else:
        return []
    return [{"name": "Lesson", "components": [rect(0, 0, 0, 0), lesson], "children": children}]


LEVELS = [
    # 1: one walker, straight up.
    {"walkers": [{"kind": "Green", "at": [0, -420], "solution": [[0, -420], [0, 380]]}],
     "houses": [("Green", [0, 420])]},
    # 2: a bend to the far corner.
    {"walkers": [{"kind": "Blue", "at": [-320, -420], "solution": [[-320, -420], [-320, 100], [300, 100], [300, 380]]}],
     "houses": [("Blue", [300, 420])]},
    # 3: two walkers side by side.
    {"walkers": [{"kind": "Green", "at": [-300, -420], "solution": [[-300, -420], [-300, 380]]},
                 {"kind": "Pink", "at": [300, -420], "solution": [[300, -420], [300, 380]]}],
     "houses": [("Green", [-300, 420]), ("Pink", [300, 420])]},
    # 4: a wall to draw around.
    {"walkers": [{"kind": "Yellow", "at": [0, -440], "solution": [[0, -440], [0, -220], [-380, -220], [-380, 180], [0, 180], [0, 380]]}],
     "houses": [("Yellow", [0, 420])], "walls": [[0, 0, 560, 70]]},
    # 5: a diamond on the way.
    {"walkers": [{"kind": "Green", "at": [-300, -420], "solution": [[-300, -420], [-300, 0], [300, 0], [300, 380]]}],
     "houses": [("Green", [300, 420])], "diamonds": [[0, 0]]},
    # 6: crossing: the walkers swap sides, one waits by going round.
    {"walkers": [{"kind": "Blue", "at": [-300, -420], "solution": [[-300, -420], [-300, -150], [300, -150], [300, 380]]},
                 {"kind": "Pink", "at": [300, -420], "solution": [[300, -420], [420, -300], [420, 250], [-300, 250], [-300, 380]]}],
     "houses": [("Blue", [300, 420]), ("Pink", [-300, 420])]},
    # 7: three walkers, a wall in the middle.
    {"walkers": [{"kind": "Green", "at": [-350, -420], "solution": [[-350, -420], [-350, 380]]},
                 {"kind": "Blue", "at": [0, -420], "solution": [[0, -420], [0, -200], [170, -200], [170, 200], [0, 200], [0, 380]]},
                 {"kind": "Yellow", "at": [350, -420], "solution": [[350, -420], [350, 380]]}],
     "houses": [("Green", [-350, 420]), ("Blue", [0, 420]), ("Yellow", [350, 420])],
     "walls": [[0, 0, 180, 70]], "diamonds": [[-350, 0], [350, 0]]},
    # 8: a thief runs left across the straight way up just as the walker would cross; a small bend
    # to the right lets it go by first.
    {"walkers": [{"kind": "Pink", "at": [-300, -420],
                  "solution": [[-300, -420], [-300, -320], [-200, -220], [-200, -170], [-300, -70], [-300, 380]]},
                 {"kind": "Thief", "at": [100, -100], "route": [[0, -100], [-200, -100], [-450, -100]]}],
     "houses": [("Pink", [-300, 420])]},
    # 9: four walkers straight up.
    {"walkers": [{"kind": c, "at": [x, -420], "solution": [[x, -420], [x, 380]]} for c, x in
                 (("Green", -390), ("Blue", -130), ("Pink", 130), ("Yellow", 390))],
     "houses": [("Green", [-390, 420]), ("Blue", [-130, 420]), ("Pink", [130, 420]), ("Yellow", [390, 420])],
     "diamonds": [[-390, 0], [390, 0]]},
    # 10: around two walls, with diamonds.
    {"walkers": [{"kind": "Blue", "at": [-360, -440], "solution": [[-360, -440], [-360, -120], [360, -120], [360, 200], [-360, 200], [-360, 380]]}],
     # The upper wall meets the left edge: a walker could slip past a gap there.
     "houses": [("Blue", [-360, 420])], "walls": [[120, -250, 600, 70], [-180, 60, 720, 70]],
     "diamonds": [[200, -120], [-200, 200]]},
    # 11: a thief guards the middle; two walkers keep to the sides.
    {"walkers": [{"kind": "Green", "at": [-380, -420], "solution": [[-380, -420], [-380, 380]]},
                 {"kind": "Yellow", "at": [380, -420], "solution": [[380, -420], [380, 380]]},
                 {"kind": "Thief", "at": [0, -300], "route": [[0, -100], [0, 150]]}],
     "houses": [("Green", [-380, 420]), ("Yellow", [380, 420])], "diamonds": [[-380, 0]]},
    # 12: four walkers, crossing pairs, walls.
    {"walkers": [{"kind": "Green", "at": [-390, -420], "solution": [[-390, -420], [-390, 380]]},
                 {"kind": "Blue", "at": [-130, -420], "solution": [[-130, -420], [-130, -200], [130, -200], [130, 380]]},
                 {"kind": "Pink", "at": [130, -420], "solution": [[130, -420], [130, -300], [-130, -300], [-130, 380]]},
                 {"kind": "Yellow", "at": [390, -420], "solution": [[390, -420], [390, 380]]}],
     "houses": [("Green", [-390, 420]), ("Blue", [130, 420]), ("Pink", [-130, 420]), ("Yellow", [390, 420])],
     "diamonds": [[0, -200], [-390, 0], [390, 0]]},
]


def pace(path, a, b, legs=8):
    """A losing path: `path`, then to and fro between a and b, long enough to meet what comes."""
    # Each leg a little off the last: the drawer skips a finger point it has had before.
    return path + [[(a if i % 2 == 0 else b)[0], (a if i % 2 == 0 else b)[1] + 6 * (i % 5) - 12] for i in range(legs)]


def zig(x, y0, y1, amp, dy):
    """A zigzag up from (x, y0) towards y1, `amp` to the right and back every `dy`: a way to wait."""
    pts, y, k = [[x, y0]], y0, 1
    while y + dy <= y1:
        y += dy
        pts.append([x + amp if k % 2 else x, y])
        k += 1
    if pts[-1][0] != x:
        pts.append([x, pts[-1][1] + dy])
    return pts


ZIG_GREEN = [[-300, -440], [-450, -400], [-300, -360], [-450, -320], [-300, -280], [-450, -240], [-300, -210]]
ZIG_BLUE = [[300, -440], [450, -400], [300, -360], [450, -320], [300, -280], [450, -240], [300, -210]]


# Levels 13 on bring in the hazards one at a time, then combine them. Walkers walk 3 world units a
# second, which is 432 to 720 level units a second depending on the screen's shape, while vehicles
# keep their own time: a way round a vehicle leaves it time on the fastest screen, and a losing
# path waits on the road (or where the obstacle comes) for as long as the slowest screen needs.
LEVELS += [
    # 13: a one-shot road: one car when the walkers set off; go round behind it.
    {"walkers": [{"kind": "Green", "at": [0, -440],
                  "solution": [[0, -440], [0, -220], [-330, -220], [-330, 300], [0, 300], [0, 380]]}],
     "houses": [("Green", [0, 420])],
     "roads": [{"y": 0, "duration": 2.2}],
     "losses": [{"hazard": "vehicle", "walkers": [pace([[0, -440]], [0, 0], [-300, 0])]}]},
    # 14: a looping road; the rockfall stops its traffic, so cross beyond the rocks.
    {"walkers": [{"kind": "Pink", "at": [330, -440],
                  "solution": [[330, -440], [330, 240], [-300, 240], [-300, 380]]}],
     "houses": [("Pink", [-300, 420])],
     "roads": [{"y": 0, "loop": True, "duration": 2.0, "delay": 0.8, "count": 4}],
     "obstacles": [{"at": [150, 10], "radius": 55}, {"at": [215, -40], "radius": 40}],
     "losses": [{"hazard": "vehicle", "walkers": [pace([[330, -440], [-300, -440]], [-300, 0], [-500, 0])]}]},
    # 15: a reversed road: the bus comes from the right; go round behind it on the right.
    {"walkers": [{"kind": "Blue", "at": [0, -440],
                  "solution": [[0, -440], [0, -220], [330, -220], [330, 300], [0, 300], [0, 380]]}],
     "houses": [("Blue", [0, 420])],
     "roads": [{"y": 0, "reverse": True, "duration": 1.8, "vehicle": "Bus"}],
     "losses": [{"hazard": "vehicle", "walkers": [pace([[0, -440]], [0, 0], [300, 0])]}]},
    # 16: a barrier of one: it closes behind the last walker through, so go through together.
    {"walkers": [{"kind": "Green", "at": [-170, -440],
                  "solution": [[-170, -440], [-60, -250], [-60, 250], [-260, 330], [-260, 380]]},
                 {"kind": "Pink", "at": [170, -440],
                  "solution": [[170, -440], [60, -250], [60, 250], [260, 330], [260, 380]]}],
     "houses": [("Green", [-260, 420]), ("Pink", [260, 420])],
     "walls": [[-390, 0, 420, 70], [390, 0, 420, 70]],
     "barriers": [[{"at": [0, 0], "size": [300, 110]}]],
     "losses": [{"hazard": "barrier", "walkers": [
         [[-170, -440], [-60, -250], [-60, 250], [-260, 330], [-260, 380]],
         [[170, -440], [460, -440], [460, -250], [60, -250], [60, 250], [260, 330], [260, 380]]]}]},
    # 17: a barrier group of two gates: both stay open while either holds a walker, so the walkers
    # pass their gates together and swap sides beyond the wall, one high and one low.
    {"walkers": [{"kind": "Blue", "at": [-300, -440], "solution": [[-300, -440], [-300, 345], [300, 345]]},
                 {"kind": "Yellow", "at": [300, -440], "solution": [[300, -440], [300, 150], [-300, 150], [-300, 380]]}],
     "houses": [("Blue", [300, 420]), ("Yellow", [-300, 420])],
     "walls": [[-560, 0, 240, 70], [0, 0, 400, 70], [560, 0, 240, 70]],
     "barriers": [[{"at": [-300, 0], "size": [230, 110]}, {"at": [300, 0], "size": [230, 110]}]],
     "losses": [{"hazard": "barrier", "walkers": [
         [[-300, -440], [-300, 345], [300, 345]],
         [[300, -440], [450, -440], [450, -200], [300, -200], [300, 150], [-300, 150], [-300, 380]]]}]},
    # 18: three gates, one group: three walkers keep them open together.
    {"walkers": [{"kind": "Green", "at": [-360, -440], "solution": [[-360, -440], [-360, 380]]},
                 {"kind": "Blue", "at": [0, -440], "solution": [[0, -440], [0, 380]]},
                 {"kind": "Yellow", "at": [360, -440], "solution": [[360, -440], [360, 380]]}],
     "houses": [("Green", [-360, 420]), ("Blue", [0, 420]), ("Yellow", [360, 420])],
     "walls": [[-180, 0, 150, 70], [180, 0, 150, 70], [-560, 0, 120, 70], [560, 0, 120, 70]],
     "barriers": [[{"at": [-360, 0], "size": [200, 110]}, {"at": [0, 0], "size": [200, 110]},
                   {"at": [360, 0], "size": [200, 110]}]],
     "losses": [{"hazard": "barrier", "walkers": [
         [[-360, -440], [-360, 380]], [[0, -440], [0, 380]],
         [[360, -440], [480, -440], [480, -300], [360, -300], [480, -170], [360, -170], [360, 380]]]}]},
    # 19: an obstacle a walker pushes: the guard shoves the crate into the straight way up.
    {"walkers": [{"kind": "Green", "at": [300, -440],
                  "solution": [[300, -440], [450, -300], [450, 300], [300, 380]]},
                 {"kind": "Obstacles", "at": [-430, 0], "route": [[-400, 0], [150, 0]]}],
     "houses": [("Green", [300, 420])],
     "obstacles": [{"kind": "crate", "at": [-230, -10], "size": 100, "mass": 1}],
     "losses": [{"hazard": "obstacle", "walkers": [pace([[300, -440]], [280, -60], [280, 60], 14)]}]},
    # 20: a guard on a pre-drawn route: cross behind it.
    {"walkers": [{"kind": "Yellow", "at": [0, -440],
                  "solution": [[0, -440], [-400, -300], [-400, 300], [-300, 380]]},
                 {"kind": "Obstacles", "at": [-470, 0], "route": [[-440, 0], [460, 0]]}],
     "houses": [("Yellow", [-300, 420])],
     "losses": [{"hazard": "obstacle", "walkers": [pace([[0, -440]], [200, -40], [200, 40], 14)]}]},
    # 21: a guard steps onto the looping road and stops it; cross downstream once it stands there.
    {"walkers": [{"kind": "Pink", "at": [200, -440],
                  "solution": [[200, -440], [450, -440], [450, -250], [200, -250], [200, 380]]},
                 {"kind": "Obstacles", "at": [-200, -330], "route": [[-200, -300], [-200, 0]]}],
     "houses": [("Pink", [200, 420])],
     "roads": [{"y": 0, "loop": True, "duration": 2.0, "delay": 0.7, "count": 4}],
     "losses": [{"hazard": "vehicle", "walkers": [pace([[200, -440], [-400, -440]], [-400, 0], [-500, 0], 12)]}]},
    # 22: a one-shot road and a thief: cross behind the car, keep above the thief's way.
    {"walkers": [{"kind": "Green", "at": [-300, -440],
                  "solution": [[-300, -440], [-500, -440], [-500, 300], [300, 300], [300, 380]]},
                 {"kind": "Thief", "at": [-470, 150], "route": [[-440, 150], [450, 150]]}],
     "houses": [("Green", [300, 420])],
     "roads": [{"y": -150, "duration": 2.0}],
     "diamonds": [[-500, 0], [0, 300]],
     "losses": [{"hazard": "vehicle", "walkers": [pace([[-300, -440]], [-300, -150], [-100, -150], 10)]}]},
    # 23: a reversed looping road; the buses stop at the rocks, so cross on their far side.
    {"walkers": [{"kind": "Blue", "at": [-350, -440],
                  "solution": [[-350, -440], [-420, -300], [-420, 300], [350, 300], [350, 380]]}],
     "houses": [("Blue", [350, 420])],
     "roads": [{"y": 100, "loop": True, "reverse": True, "duration": 2.4, "delay": 1.0, "count": 4, "vehicle": "Bus"}],
     "obstacles": [{"at": [-150, 110], "radius": 55}, {"at": [-215, 60], "radius": 40}],
     "diamonds": [[-420, -150], [0, 300]],
     "losses": [{"hazard": "vehicle", "walkers": [pace([[-350, -440], [300, -440]], [300, 100], [450, 100], 12)]}]},
    # 24: a thief opens the left gate of a group: pass the right one while it is in.
    {"walkers": [{"kind": "Pink", "at": [300, -440], "solution": [[300, -440], [300, 380]]},
                 {"kind": "Thief", "at": [-300, -440], "route": [[-300, -400], [-300, 400]]}],
     "houses": [("Pink", [300, 420])],
     "walls": [[-560, 0, 240, 70], [0, 0, 400, 70], [560, 0, 240, 70]],
     "barriers": [[{"at": [-300, 0], "size": [230, 110]}, {"at": [300, 0], "size": [230, 110]}]],
     "diamonds": [[300, -200], [-300, 200]],
     "losses": [{"hazard": "barrier", "walkers": [
         [[300, -440], [450, -440], [450, -200], [300, -200], [300, 380]]]}]},
    # 25: the guard shoves a crate over a diamond (the crate collects it) into the straight way up.
    {"walkers": [{"kind": "Pink", "at": [150, -440],
                  "solution": [[150, -440], [-400, -200], [-400, 300], [150, 300], [150, 380]]},
                 {"kind": "Obstacles", "at": [-470, 100], "route": [[-440, 100], [60, 100]]}],
     "houses": [("Pink", [150, 420])],
     # The wall on the right leaves no way past the crate's end: the way round is behind the guard.
     "walls": [[410, 100, 260, 70]],
     "obstacles": [{"kind": "crate", "tag": "RemoveObs", "at": [-300, 90], "size": 100}],
     "diamonds": [[0, 100], [-400, -50]],
     "losses": [{"hazard": "obstacle", "walkers": [pace([[150, -440]], [150, 40], [150, -40], 16)]}]},
    # 26: two roads: a car once, then buses that stop at a rock.
    {"walkers": [{"kind": "Green", "at": [-350, -440],
                  "solution": [[-350, -440], [-500, -440], [-500, 360], [300, 360]]}],
     "houses": [("Green", [300, 420])],
     "roads": [{"y": -150, "duration": 2.0},
               {"y": 200, "loop": True, "reverse": True, "duration": 2.4, "delay": 1.0, "count": 4, "vehicle": "Bus"}],
     "obstacles": [{"at": [100, 210], "radius": 55}],
     "diamonds": [[-500, 30]],
     "losses": [{"hazard": "vehicle", "walkers": [
         pace([[-350, -440], [-500, -440], [-500, 0], [300, 0]], [300, 200], [450, 200], 12)]}]},
    # 27: a car first, then a group of two gates: wait for the car, then go through together.
    {"walkers": [{"kind": "Green", "at": [-300, -440], "solution": ZIG_GREEN + [[-300, 380]]},
                 {"kind": "Blue", "at": [300, -440], "solution": ZIG_BLUE + [[300, 380]]}],
     "houses": [("Green", [-300, 420]), ("Blue", [300, 420])],
     "roads": [{"y": -100, "duration": 1.0}],
     "walls": [[-560, 250, 240, 70], [0, 250, 400, 70], [560, 250, 240, 70]],
     "barriers": [[{"at": [-300, 250], "size": [230, 110]}, {"at": [300, 250], "size": [230, 110]}]],
     "losses": [{"hazard": "barrier", "walkers": [
         ZIG_GREEN + [[-300, 380]],
         ZIG_BLUE + [[300, 0], [480, 0], [480, 100], [300, 100], [300, 380]]]}]},
    # 28: the guard shoves a crate into the gate, which keeps it open: the walkers need not go together.
    {"walkers": [{"kind": "Green", "at": [-300, -440],
                  "solution": [[-300, -440], [60, -150], [60, 150], [-300, 330], [-300, 380]]},
                 {"kind": "Pink", "at": [300, -440],
                  "solution": [[300, -440], [450, -440], [450, -200], [80, -150], [80, 150], [300, 330], [300, 380]]},
                 {"kind": "Obstacles", "at": [-130, 300], "route": [[-130, 280], [-130, 110]]}],
     "houses": [("Green", [-300, 420]), ("Pink", [300, 420])],
     "walls": [[-370, 0, 340, 70], [370, 0, 340, 70]],
     "barriers": [[{"at": [0, 0], "size": [400, 110]}]],
     "obstacles": [{"kind": "crate", "at": [-130, 170], "size": 100}],
     "losses": [{"hazard": "obstacle", "walkers": [
         pace([[-300, -440], [-130, -120]], [-130, -110], [-130, -70], 16),
         [[300, -440], [450, -440], [450, -200], [80, -150], [80, 150], [300, 330], [300, 380]]]}]},
    # 29: a looping road stopped by a rock, a thief crossing beyond it, diamonds for both.
    {"walkers": [{"kind": "Yellow", "at": [-300, -440],
                  "solution": [[-300, -440], [100, -300], [100, 300], [-300, 350], [-300, 380]]},
                 {"kind": "Thief", "at": [300, -330], "route": [[300, -300], [300, 300]]}],
     "houses": [("Yellow", [-300, 420])],
     "roads": [{"y": 0, "loop": True, "duration": 2.0, "delay": 0.8, "count": 4}],
     "obstacles": [{"at": [-100, 10], "radius": 55}],
     "diamonds": [[100, -150], [100, 150], [300, 150]],
     "losses": [{"hazard": "vehicle", "walkers": [pace([[-300, -440]], [-400, 0], [-480, 0], 12)]}]},
    # 30: four walkers: wait out the bus, then four gates of one group, together.
    {"walkers": [{"kind": c, "at": [x, -440], "solution": zig(x, -440, -160, 120, 40) + [[x, 380]]}
                 for c, x in (("Green", -390), ("Blue", -130), ("Pink", 130), ("Yellow", 390))],
     "houses": [("Green", [-390, 420]), ("Blue", [-130, 420]), ("Pink", [130, 420]), ("Yellow", [390, 420])],
     "roads": [{"y": -50, "reverse": True, "duration": 1.4, "vehicle": "Bus"}],
     "walls": [[-507, 250, 66, 70], [-260, 250, 90, 70], [0, 250, 90, 70], [260, 250, 90, 70], [507, 250, 66, 70]],
     "barriers": [[{"at": [x, 250], "size": [170, 110]} for x in (-390, -130, 130, 390)]],
     "diamonds": [[x, 100] for x in (-390, -130, 130, 390)],
     "losses": [
         {"hazard": "vehicle", "walkers": [pace([[-390, -440]], [-390, -50], [-250, -50], 10)] +
          [zig(x, -440, -160, 120, 40) + [[x, 380]] for x in (-130, 130, 390)]},
         {"hazard": "barrier", "walkers": [zig(x, -440, -160, 120, 40) + [[x, 380]] for x in (-390, -130, 130)] +
          [zig(390, -440, -160, 120, 40) + [[390, 30], [520, 55], [390, 80], [520, 105], [390, 130], [390, 380]]]}]},
]


# Levels that bring in an idea say so in one line at the top (levels 1 and 2 teach by their own lesson).
TIPS = {
    3: "Two walkers: draw a path for each",
    4: "Paths cannot go through walls",
    5: "Walk over diamonds to collect them",
    6: "Walkers must never meet on the way",
    8: "Keep clear of the thief",
    9: "Four walkers, four houses",
    13: "The car sets off when the walkers do",
    14: "Rocks stop the traffic",
    15: "The bus comes from the right",
    16: "A barrier shuts after the last walker",
    17: "Gates of one group shut together",
    19: "Guards push crates into the way",
    20: "Guards walk a fixed route",
}

# Levels 31 on combine the ideas of 1 to 30 in new arrangements, with a few of their own.
LEVELS += [
    # 31: a breather: one walker snakes round two staggered walls for the diamonds.
    {"walkers": [{"kind": "Yellow", "at": [-300, -440],
                  "solution": [[-300, -440], [330, -250], [330, -60], [-330, 60], [-330, 260], [-300, 380]]}],
     "houses": [("Yellow", [-300, 420])],
     "walls": [[-150, -130, 780, 60], [150, 150, 780, 60]],
     "diamonds": [[330, -130], [-330, 150]]},
    # 32: a thief patrols through the only gap in the wall: pass it just behind the thief.
    {"tip": "Follow the thief through the gap",
     "walkers": [{"kind": "Green", "at": [-350, -440],
                  "solution": [[-350, -440], [-350, -250], [-120, -200], [0, -120], [0, 150], [-350, 300], [-350, 380]]},
                 {"kind": "Thief", "at": [-470, -150], "route": [[-440, -150], [0, -150], [0, 200], [450, 200]]}],
     "houses": [("Green", [-350, 420])],
     "walls": [[-330, 0, 420, 70], [330, 0, 420, 70]],
     "losses": [{"hazard": "thief", "walkers": [[[-350, -440], [-200, -300], [0, -150], [0, 150], [-350, 300], [-350, 380]]]}]},
    # 33: a car, then a guard's patrol: cross behind each in turn.
    {"walkers": [{"kind": "Pink", "at": [0, -440],
                  "solution": [[0, -440], [-400, -330], [-400, 380], [-300, 380]]},
                 {"kind": "Obstacles", "at": [-470, 150], "route": [[-440, 150], [460, 150]]}],
     "houses": [("Pink", [-300, 420])],
     "roads": [{"y": -150, "duration": 1.8}],
     "diamonds": [[-400, 0]],
     "losses": [{"hazard": "vehicle", "walkers": [pace([[0, -440]], [0, -150], [200, -150], 10)]}]},
    # 34: two walkers swap sides across a road: both wait for the car, and for each other.
    {"walkers": [{"kind": "Green", "at": [-300, -440],
                  "solution": [[-300, -440], [-300, -190], [-250, -190], [-250, -140], [-150, -140], [-200, -90], [300, 410]]},
                 {"kind": "Pink", "at": [300, -440],
                  "solution": [[300, -440], [50, -190], [50, -140], [-150, -140], [-150, -90], [-200, -40], [-200, 160], [-300, 260], [-300, 410]]}],
     "houses": [("Green", [300, 420]), ("Pink", [-300, 420])],
     "roads": [{"y": 0, "duration": 1.8}],
     "losses": [{"hazard": "vehicle", "walkers": [[[-300, -440], [-300, -300]],
                                                  pace([[300, -440]], [300, 0], [450, 0], 10)]}]},
    # 35: three walkers, houses in another order, a wall between.
    {"walkers": [{"kind": "Green", "at": [-350, -440], "solution": [[-350, -440], [0, -90], [150, -90], [250, 10], [250, 160], [350, 260], [350, 410]]},
                 {"kind": "Blue", "at": [0, -440], "solution": [[0, -440], [-150, -440], [-350, -240], [-350, 410]]},
                 {"kind": "Yellow", "at": [350, -440], "solution": [[350, -440], [200, -290], [200, 10], [100, 110], [100, 310], [0, 410]]}],
     "houses": [("Green", [350, 420]), ("Blue", [-350, 420]), ("Yellow", [0, 420])],
     "walls": [[0, 0, 300, 70]],
     "diamonds": [[0, -150]]},
    # 36: two thieves run the same way one after the other: slip between them.
    {"tip": "Slip between the two thieves",
     "walkers": [{"kind": "Yellow", "at": [0, -440],
                  "solution": [[0, -440], [0, -190], [-50, -190], [-100, -140], [-100, -90], [0, 10], [0, 410]]},
                 {"kind": "Thief", "at": [-450, -40], "route": [[-400, -40], [480, -40]]},
                 {"kind": "Thief", "at": [-460, -440], "route": [[-460, -400], [-460, -40], [480, -40]]}],
     "houses": [("Yellow", [0, 420])],
     "walls": [[-345, 150, 390, 70], [345, 150, 390, 70]],
     "losses": [{"hazard": "thief", "walkers": [[[0, -440], [0, 380]]]}]},
    # 37: a looping road stopped by a rock: both walkers cross beyond it, the diamonds tempt the other way.
    {"walkers": [{"kind": "Green", "at": [-200, -440], "solution": [[-200, -440], [100, -140], [100, 60], [-250, 410], [-400, 410]]},
                 {"kind": "Blue", "at": [200, -440], "solution": [[200, -440], [150, -390], [150, 160], [-100, 410]]}],
     "houses": [("Green", [-400, 420]), ("Blue", [-100, 420])],
     "roads": [{"y": 0, "loop": True, "duration": 2.0, "delay": 0.8, "count": 4}],
     "obstacles": [{"at": [-20, 10], "radius": 55}],
     "diamonds": [[-300, -150], [-300, 150]],
     "losses": [{"hazard": "vehicle", "walkers": [pace([[-200, -440]], [-300, 0], [-420, 0], 12),
                                                  [[200, -440], [300, -250], [300, 250], [-100, 330], [-100, 380]]]}]},
    # 38: four walkers, every house on the other side: all four cross the middle, one after another.
    {"walkers": [{"kind": "Green", "at": [-390, -440], "solution": [[-390, -440], [360, 310], [360, 410]]},
                 {"kind": "Blue", "at": [-130, -440], "solution": [[-130, -440], [-30, -340], [-30, -90], [20, -40], [20, 310], [120, 410]]},
                 {"kind": "Pink", "at": [130, -440], "solution": [[130, -440], [-20, -440], [-170, -290], [-170, 410]]},
                 {"kind": "Yellow", "at": [390, -440], "solution": [[390, -440], [140, -190], [-10, -190], [-260, 60], [-260, 160], [-360, 260], [-360, 410]]}],
     "houses": [("Green", [390, 420]), ("Blue", [130, 420]), ("Pink", [-130, 420]), ("Yellow", [-390, 420])],
     "diamonds": [[0, 0]]},
    # 39: the car goes first, then one barrier that both walkers must pass together.
    {"walkers": [{"kind": "Blue", "at": [-300, -440],
                  "solution": [[-300, -440], [-300, -290], [-400, -190], [-150, 60], [-150, 260], [-300, 410]]},
                 {"kind": "Yellow", "at": [300, -440],
                  "solution": [[300, -440], [150, -290], [150, -240], [-50, -240], [-100, -190], [-100, 110], [50, 260], [100, 260], [250, 410], [300, 410]]}],
     "houses": [("Blue", [-300, 420]), ("Yellow", [300, 420])],
     "roads": [{"y": -80, "duration": 1.6}],
     "walls": [[-390, 200, 420, 70], [390, 200, 420, 70]],
     "barriers": [[{"at": [0, 200], "size": [300, 110]}]],
     "losses": [{"hazard": "vehicle", "walkers": [[[-300, -440], [-300, -300]],
                                                  pace([[300, -440]], [300, -80], [450, -80], 10)]}]},
    # 40: four walkers: a car, then two barrier groups of two gates each.
    {"walkers": [{"kind": "Green", "at": [-390, -440], "solution": [[-390, -440], [-390, 410]]},
                 {"kind": "Blue", "at": [-130, -440], "solution": [[-130, -440], [-130, -290], [-180, -240], [-230, -240], [-230, -190], [-130, -90], [-130, 410]]},
                 {"kind": "Pink", "at": [130, -440], "solution": [[130, -440], [130, -290], [80, -240], [-70, -240], [-70, -190], [80, -40], [80, 110], [130, 160], [130, 410]]},
                 {"kind": "Yellow", "at": [390, -440], "solution": [[390, -440], [390, -290], [340, -240], [90, -240], [90, -190], [240, -40], [240, 110], [190, 160], [190, 260], [340, 410], [390, 410]]}],
     "houses": [("Green", [-390, 420]), ("Blue", [-130, 420]), ("Pink", [130, 420]), ("Yellow", [390, 420])],
     "roads": [{"y": -100, "duration": 1.2}],
     "walls": [[-507, 200, 66, 70], [-260, 200, 90, 70], [0, 200, 90, 70], [260, 200, 90, 70], [507, 200, 66, 70]],
     "barriers": [[{"at": [-390, 200], "size": [170, 110]}, {"at": [390, 200], "size": [170, 110]}],
                  [{"at": [-130, 200], "size": [170, 110]}, {"at": [130, 200], "size": [170, 110]}]],
     "diamonds": [[-260, 0], [260, 0]],
     "losses": [{"hazard": "vehicle", "walkers": [[[x, -440], [x, -300]] for x in (-390, -130, 130)] +
                 [pace([[390, -440]], [390, -100], [500, -100], 10)]}]},
]


# Levels 41 on move the walkers and houses off the bottom and top rows: sideways, downwards, from the middle.
LEVELS += [
    # 41: houses need not be at the top: across the level, over the end of a wall.
    {"tip": "Houses can stand anywhere",
     "walkers": [{"kind": "Blue", "at": [-420, -100], "solution": [[-420, -100], [-200, 300], [200, 300], [420, 60]]}],
     "houses": [("Blue", [420, 0])],
     "walls": [[0, -150, 70, 700]],
     "diamonds": [[0, 300]]},
    # 42: a breather: a reversed looping bus road stopped by a rock, and a thief walking down beyond it.
    {"walkers": [{"kind": "Blue", "at": [350, -440], "solution": [[350, -440], [-100, -250], [-100, 250], [350, 330], [350, 380]]},
                 {"kind": "Thief", "at": [-350, 400], "route": [[-350, 370], [-350, -400]]}],
     "houses": [("Blue", [350, 420])],
     "roads": [{"y": 0, "loop": True, "reverse": True, "duration": 2.4, "delay": 1.0, "count": 4, "vehicle": "Bus"}],
     "obstacles": [{"at": [120, 10], "radius": 55}],
     "diamonds": [[-100, -150], [-100, 150]],
     "losses": [{"hazard": "vehicle", "walkers": [pace([[350, -440]], [350, 0], [480, 0], 12)]}]},
    # 43: four walkers from the middle row, two up and two down.
    {"walkers": [{"kind": "Green", "at": [-390, 0], "solution": [[-390, 0], [-390, 360]]},
                 {"kind": "Blue", "at": [-130, 0], "solution": [[-130, 0], [-130, -360]]},
                 {"kind": "Pink", "at": [130, 0], "solution": [[130, 0], [130, 360]]},
                 {"kind": "Yellow", "at": [390, 0], "solution": [[390, 0], [390, -360]]}],
     "houses": [("Green", [-390, 400]), ("Blue", [-130, -400]), ("Pink", [130, 400]), ("Yellow", [390, -400])],
     "walls": [[-260, 200, 60, 260], [260, -200, 60, 260]],
     "diamonds": [[-390, 200], [390, -200]]},
    # 44: three gates of one group; a thief holds the middle one open while two walkers pass the others.
    {"walkers": [{"kind": "Green", "at": [-360, -440], "solution": [[-360, -440], [-360, 380]]},
                 {"kind": "Yellow", "at": [360, -440], "solution": [[360, -440], [360, 380]]},
                 {"kind": "Thief", "at": [0, -440], "route": [[0, -400], [0, 400]]}],
     "houses": [("Green", [-360, 420]), ("Yellow", [360, 420])],
     "walls": [[-180, 0, 150, 70], [180, 0, 150, 70], [-560, 0, 120, 70], [560, 0, 120, 70]],
     "barriers": [[{"at": [-360, 0], "size": [200, 110]}, {"at": [0, 0], "size": [200, 110]},
                   {"at": [360, 0], "size": [200, 110]}]],
     "losses": [{"hazard": "barrier", "walkers": [[[-360, -440], [-360, 380]],
                                                  [[360, -440], [480, -440], [480, -250], [360, -250], [480, -100], [360, -100], [360, 380]]]}]},
    # 45: a guard walks up the middle: the two walkers cross it behind its back.
    {"walkers": [{"kind": "Pink", "at": [-380, -440], "solution": [[-380, -440], [370, 310]]},
                 {"kind": "Green", "at": [380, -440], "solution": [[380, -440], [130, -190], [-20, -190], [-320, 110], [-320, 160], [-370, 210], [-370, 310]]},
                 {"kind": "Obstacles", "at": [0, -470], "route": [[0, -440], [0, 460]]}],
     "houses": [("Pink", [380, 320]), ("Green", [-380, 320])],
     "losses": [{"hazard": "obstacle", "walkers": [pace([[-380, -440], [0, 380]], [0, 400], [40, 400], 14), [[380, -440], [380, -300]]]}]},
    # 46: two walkers start at the top and swap sides on the way down, while a thief runs across.
    {"walkers": [{"kind": "Pink", "at": [-300, 380], "solution": [[-300, 380], [-200, 280], [-200, 80], [200, -320], [250, -320], [300, -370]]},
                 {"kind": "Yellow", "at": [300, 380], "solution": [[300, 380], [50, 130], [-50, 130], [-200, -20], [-200, -120], [-250, -170], [-250, -320], [-300, -370]]},
                 {"kind": "Thief", "at": [-480, 0], "route": [[-450, 0], [480, 0]]}],
     "houses": [("Pink", [300, -380]), ("Yellow", [-300, -380])],
     "losses": [{"hazard": "thief", "walkers": [[[-300, 380], [-300, 300]], pace([[300, 380]], [300, 40], [300, -20], 14)]}]},
    # 47: one barrier for two walkers who swap sides: through it together, side by side, then apart.
    {"walkers": [{"kind": "Green", "at": [-300, -440], "solution": [[-300, -440], [100, -40], [100, 10], [200, 110], [200, 160], [250, 210], [250, 310], [300, 360], [300, 410]]},
                 {"kind": "Blue", "at": [300, -440], "solution": [[300, -440], [150, -290], [0, -290], [-100, -190], [-100, 10], [-200, 110], [-200, 160], [-300, 260], [-300, 410]]}],
     "houses": [("Green", [300, 420]), ("Blue", [-300, 420])],
     "walls": [[-345, 0, 390, 70], [345, 0, 390, 70]],
     "barriers": [[{"at": [0, 0], "size": [300, 110]}]],
     "losses": [{"hazard": "barrier", "walkers": [[[-300, -440], [-60, -150], [-60, 150], [300, 380]],
                                                  [[300, -440], [460, -440], [460, -250], [60, -150], [60, 150], [-300, 380]]]}]},
    # 48: four walkers from the middle: a car below, a thief above.
    {"walkers": [{"kind": "Green", "at": [-390, 0], "solution": [[-390, 0], [-390, 100], [-440, 150], [-390, 200], [-390, 400]]},
                 {"kind": "Blue", "at": [-130, 0], "solution": [[-130, 0], [-130, -50], [-180, -100], [-330, -100], [-330, -150], [-280, -200], [-280, -250], [-130, -400]]},
                 {"kind": "Pink", "at": [130, 0], "solution": [[130, 0], [130, 400]]},
                 {"kind": "Yellow", "at": [390, 0], "solution": [[390, 0], [390, -400]]},
                 {"kind": "Thief", "at": [-500, 230], "route": [[-470, 230], [480, 230]]}],
     "houses": [("Green", [-390, 420]), ("Blue", [-130, -420]), ("Pink", [130, 420]), ("Yellow", [390, -420])],
     "roads": [{"y": -200, "duration": 1.4}],
     "diamonds": [[-390, 150], [390, -120]],
     "losses": [{"hazard": "vehicle", "walkers": [[[-390, 0], [-390, 60]], [[-130, 0], [-130, 60]], [[130, 0], [130, 60]],
                                                  pace([[390, 0]], [390, -200], [480, -200], 10)]}]},
    # 49: houses at the sides, a road between: cross behind the bus, one each way.
    {"walkers": [{"kind": "Green", "at": [-300, -440], "solution": [[-300, -440], [-150, -290], [0, -290], [350, 60], [350, 160], [400, 210]]},
                 {"kind": "Blue", "at": [300, -440], "solution": [[300, -440], [0, -140], [-150, -140], [-150, -190], [-100, -140], [-100, -90], [-400, 210]]}],
     "houses": [("Green", [420, 250]), ("Blue", [-420, 250])],
     "roads": [{"y": 0, "reverse": True, "duration": 1.6, "vehicle": "Bus"}],
     "losses": [{"hazard": "vehicle", "walkers": [pace([[-300, -440]], [-300, 0], [-450, 0], 10), [[300, -440], [300, -350]]]}]},
    # 50: walkers start between two roads: one goes up across the car, one down across the bus.
    {"walkers": [{"kind": "Pink", "at": [-300, 40], "solution": [[-300, 40], [-450, 100], [-300, 150], [-450, 200], [300, 400]]},
                 {"kind": "Yellow", "at": [300, 40], "solution": [[300, 40], [450, -20], [300, -70], [450, -120], [-300, -360]]}],
     "houses": [("Pink", [300, 440]), ("Yellow", [-300, -400])],
     "roads": [{"y": 280, "duration": 1.6}, {"y": -220, "reverse": True, "duration": 1.6, "vehicle": "Bus"}],
     "losses": [{"hazard": "vehicle", "walkers": [[[-300, 40], [-300, 0]], pace([[300, 40]], [300, 280], [450, 280], 10)]}]},
]


# Levels 51 to 60: the last ten, most of them with more than one kind of hazard.
LEVELS += [
    # 51: the guard shoves a crate across the middle; one walker goes round it, the other behind the guard.
    {"walkers": [{"kind": "Blue", "at": [150, -440], "solution": [[150, -440], [450, -200], [450, 300], [150, 380]]},
                 {"kind": "Pink", "at": [-350, -440], "solution": [[-350, -440], [-350, 380]]},
                 {"kind": "Obstacles", "at": [-470, 100], "route": [[-440, 100], [100, 100]]}],
     "houses": [("Blue", [150, 420]), ("Pink", [-350, 420])],
     "obstacles": [{"kind": "crate", "at": [-250, 90], "size": 100}],
     "losses": [{"hazard": "obstacle", "walkers": [pace([[150, -440]], [150, 30], [150, -30], 16), [[-350, -440], [-350, -350]]]}]},
    # 52: a car from the right, then a group of two gates: wait for it, then go through together.
    {"walkers": [{"kind": "Pink", "at": [-300, -440], "solution": ZIG_GREEN + [[-300, 380]]},
                 {"kind": "Yellow", "at": [300, -440], "solution": ZIG_BLUE + [[300, 380]]}],
     "houses": [("Pink", [-300, 420]), ("Yellow", [300, 420])],
     "roads": [{"y": -100, "reverse": True, "duration": 1.0}],
     "walls": [[-560, 250, 240, 70], [0, 250, 400, 70], [560, 250, 240, 70]],
     "barriers": [[{"at": [-300, 250], "size": [230, 110]}, {"at": [300, 250], "size": [230, 110]}]],
     "losses": [{"hazard": "vehicle", "walkers": [pace([[-300, -440]], [-300, -100], [-450, -100], 10), [[300, -440], [300, -350]]]}]},
    # 53: a breather: two walkers down and up the sides, round walls that reach in from the edges.
    {"walkers": [{"kind": "Green", "at": [-420, 380], "solution": [[-420, 380], [-150, 150], [-150, -150], [-420, -330]]},
                 {"kind": "Pink", "at": [420, -380], "solution": [[420, -380], [150, -150], [150, 150], [420, 330]]}],
     "houses": [("Green", [-420, -380]), ("Pink", [420, 380])],
     "walls": [[-380, 0, 320, 60], [380, 0, 320, 60]],
     "diamonds": [[-150, 0], [150, 0]]},
    # 54: slip between two thieves, then wait for the car.
    {"walkers": [{"kind": "Blue", "at": [0, -440], "solution": [[0, -440], [0, -190], [50, -140], [50, 10], [-150, 10], [-150, 60], [0, 210], [0, 410]]},
                 {"kind": "Thief", "at": [-450, -200], "route": [[-400, -200], [480, -200]]},
                 {"kind": "Thief", "at": [-460, -440], "route": [[-460, -400], [-460, -200], [480, -200]]}],
     "houses": [("Blue", [0, 420])],
     "roads": [{"y": 150, "duration": 2.2}],
     "losses": [{"hazard": "thief", "walkers": [pace([[0, -440]], [0, -200], [0, -240], 14)]}]},
    # 55: two looping roads, each stopped by a rock on another side: cross each beyond its rock.
    {"walkers": [{"kind": "Green", "at": [-350, -440], "solution": [[-350, -440], [200, -300], [200, 0], [-250, 150], [-250, 380]]}],
     "houses": [("Green", [-250, 420])],
     "roads": [{"y": -150, "loop": True, "duration": 2.0, "delay": 0.8, "count": 4},
               {"y": 250, "loop": True, "reverse": True, "duration": 2.4, "delay": 1.0, "count": 4, "vehicle": "Bus"}],
     "obstacles": [{"at": [0, -140], "radius": 55}, {"at": [50, 260], "radius": 55}],
     "diamonds": [[200, -150], [-250, 250]],
     "losses": [{"hazard": "vehicle", "walkers": [pace([[-350, -440]], [-350, -150], [-470, -150], 12)]}]},
    # 56: four walkers go down from the top, each to a house two places over: they all cross.
    {"walkers": [{"kind": "Green", "at": [-390, 420], "solution": [[-390, 420], [10, 20], [10, -280], [110, -380]]},
                 {"kind": "Blue", "at": [-130, 420], "solution": [[-130, 420], [270, 20], [270, -280], [370, -380]]},
                 {"kind": "Pink", "at": [130, 420], "solution": [[130, 420], [130, 70], [-320, -380], [-370, -380]]},
                 {"kind": "Yellow", "at": [390, 420], "solution": [[390, 420], [290, 320], [140, 320], [-110, 70], [-110, -380]]}],
     "houses": [("Green", [130, -420]), ("Blue", [390, -420]), ("Pink", [-390, -420]), ("Yellow", [-130, -420])],
     "diamonds": [[-130, 150], [130, 150]]},
    # 57: a guard steps onto the reversed looping road and stands there: cross downstream of it, on its left.
    {"walkers": [{"kind": "Yellow", "at": [-200, -440],
                  "solution": [[-200, -440], [-450, -440], [-450, -250], [-200, -250], [-200, 380]]},
                 {"kind": "Obstacles", "at": [200, -330], "route": [[200, -300], [200, 0]]}],
     "houses": [("Yellow", [-200, 420])],
     "roads": [{"y": 0, "loop": True, "reverse": True, "duration": 2.0, "delay": 0.7, "count": 4}],
     "losses": [{"hazard": "vehicle", "walkers": [pace([[-200, -440], [400, -440]], [400, 0], [500, 0], 12)]}]},
    # 58: four walkers, two houses on each side, one group of two gates in the middle.
    {"walkers": [{"kind": "Green", "at": [-390, -440], "solution": [[-390, -440], [-140, -190], [-140, -90], [310, 360], [410, 360]]},
                 {"kind": "Blue", "at": [-130, -440], "solution": [[-130, -440], [-130, -390], [-180, -390], [-230, -440], [-330, -340], [-330, -40], [-380, 10], [-380, 360]]},
                 {"kind": "Pink", "at": [130, -440], "solution": [[130, -440], [230, -340], [230, -290], [280, -240], [280, 10], [380, 110]]},
                 {"kind": "Yellow", "at": [390, -440], "solution": [[390, -440], [340, -390], [290, -440], [140, -290], [140, -90], [90, -40], [40, -40], [-10, 10], [-160, 10], [-260, 110], [-410, 110]]}],
     "houses": [("Green", [420, 380]), ("Blue", [-420, 380]), ("Pink", [420, 120]), ("Yellow", [-420, 120])],
     "walls": [[-450, -100, 180, 60], [0, -100, 180, 60], [450, -100, 180, 60]],
     "barriers": [[{"at": [-210, -100], "size": [180, 110]}, {"at": [210, -100], "size": [180, 110]}]],
     "losses": [{"hazard": "barrier", "walkers": [
         [[-390, -440], [-210, -250], [-210, 100], [420, 350]], [[-130, -440], [-130, -350]], [[130, -440], [130, -350]],
         [[390, -440], [500, -440], [500, -250], [390, -250], [500, -200], [210, -200], [210, 100], [-420, 100]]]}]},
    # 59: three walkers past a car, every house a step to the right (the last one's far left).
    {"walkers": [{"kind": "Green", "at": [-360, -440], "solution": [[-360, -440], [-360, -390], [-460, -290], [-110, 60], [-110, 160], [-60, 210], [-60, 310], [-10, 360], [-10, 410]]},
                 {"kind": "Blue", "at": [0, -440], "solution": [[0, -440], [50, -390], [100, -390], [150, -440], [200, -440], [250, -390], [150, -290], [50, -290], [200, -140], [200, -90], [250, -40], [250, 60], [350, 160], [350, 410]]},
                 {"kind": "Yellow", "at": [360, -440], "solution": [[360, -440], [210, -290], [-40, -290], [-190, -140], [-190, -90], [-240, -40], [-240, 160], [-340, 260], [-340, 410]]}],
     "houses": [("Green", [0, 420]), ("Blue", [360, 420]), ("Yellow", [-360, 420])],
     "roads": [{"y": -150, "duration": 1.4}],
     "losses": [{"hazard": "vehicle", "walkers": [[[-360, -440], [-360, -350]], [[0, -440], [0, -350]],
                                                  pace([[360, -440]], [360, -150], [480, -150], 10)]}]},
    # 60: the last level: four walkers wait out the bus, pass four gates of one group together, then
    # swap houses in pairs beyond them.
    {"walkers": [{"kind": "Green", "at": [-390, -440], "solution": [[-390, -440], [-340, -390], [-140, -390], [-90, -340], [-140, -290], [-40, -190], [-40, -140], [-90, -90], [-90, 410]]},
                 {"kind": "Blue", "at": [-130, -440], "solution": [[-130, -440], [-180, -390], [-180, -290], [-280, -190], [-380, -190], [-330, -240], [-280, -190], [-180, -190], [-180, 210], [-380, 410]]},
                 {"kind": "Pink", "at": [130, -440], "solution": [[130, -440], [180, -390], [180, -290], [280, -190], [330, -190], [330, 260], [380, 260], [380, 410]]},
                 {"kind": "Yellow", "at": [390, -440], "solution": [[390, -440], [340, -390], [240, -390], [190, -340], [190, -140], [140, -90], [140, 410]]}],
     "houses": [("Green", [-130, 420]), ("Blue", [-390, 420]), ("Pink", [390, 420]), ("Yellow", [130, 420])],
     "roads": [{"y": -50, "reverse": True, "duration": 1.4, "vehicle": "Bus"}],
     "walls": [[-507, 200, 66, 70], [-260, 200, 90, 70], [0, 200, 90, 70], [260, 200, 90, 70], [507, 200, 66, 70]],
     "barriers": [[{"at": [x, 200], "size": [170, 110]} for x in (-390, -130, 130, 390)]],
     "diamonds": [[x, 100] for x in (-390, 390)],
     "losses": [{"hazard": "vehicle", "walkers": [pace([[-390, -440]], [-390, -50], [-500, -50], 10)] +
                 [[[x, -440], [x, -350]] for x in (-130, 130, 390)]}]},
]


# Small fixed levels for the rule tests (tests/data/levels/rules): each shows some rules on its
# own and is never changed to suit the shipped levels.
TEST_LEVELS = {
    # Roads only, far from the walker: one-shot, looping with too few vehicles, reversed.
    "traffic": {
        "walkers": [{"kind": "Green", "at": [-420, -560], "solution": [[-420, -560], [-420, 480]]}],
        "houses": [("Green", [-420, 560])],
        "roads": [{"name": "Once Road", "y": -300, "duration": 1.0, "count": 2},
                  {"name": "Loop Road", "y": 0, "loop": True, "duration": 1.0, "delay": 0.4, "count": 2},
                  {"name": "Reverse Road", "y": 300, "reverse": True, "duration": 1.0, "count": 1, "vehicle": "Bus"},
                  {"name": "Empty Road", "y": 520, "loop": True, "duration": 1.0, "delay": 0.4, "count": 0}]},
    # A looping road that runs into two rocks side by side, and one that crosses a barrier.
    "blocked": {
        "walkers": [{"kind": "Green", "at": [-420, -560], "solution": [[-420, -560], [-420, 480]]}],
        "houses": [("Green", [-420, 560])],
        "roads": [{"name": "Rock Road", "y": -200, "loop": True, "duration": 1.4, "delay": 0.5, "count": 4},
                  {"name": "Gate Road", "y": 250, "loop": True, "duration": 1.4, "delay": 0.5, "count": 4}],
        "obstacles": [{"at": [100, -200], "radius": 40}, {"at": [100, -170], "radius": 40}],
        "barriers": [[{"at": [100, 250], "size": [160, 180]}]]},
    # Two walkers, a group of two gates in their ways and a lone gate elsewhere.
    "barriers": {
        "walkers": [{"kind": "Green", "at": [-300, -560], "solution": [[-300, -560], [-300, 480]]},
                    {"kind": "Pink", "at": [300, -560], "solution": [[300, -560], [300, 480]]}],
        "houses": [("Green", [-300, 560]), ("Pink", [300, 560])],
        "barriers": [[{"at": [-300, 0]}, {"at": [300, 0]}], [{"at": [0, -350], "size": [160, 120]}]]},
    # A guard walks into a crate that holds itself once pushed; a pusher drives another crate away.
    "obstacles": {
        "walkers": [{"kind": "Green", "at": [-420, -560], "solution": [[-420, -560], [-420, 480]]},
                    {"kind": "Obstacles", "at": [-400, -300], "route": [[-300, -300], [150, -300]]}],
        "houses": [("Green", [-420, 560])],
        "obstacles": [{"kind": "crate", "name": "Held Crate", "at": [-100, -300]},
                      {"kind": "crate", "name": "Free Crate", "id": "freeCrate", "at": [0, 300], "mass": 2},
                      {"kind": "rock", "name": "Pusher", "at": [-200, 300], "radius": 30, "pushes": "freeCrate",
                       "pushForce": 120}]},
    # One walker of each kind, side by side, each with a straight way up.
    "walkers": {
        "walkers": [{"kind": "Green", "at": [-350, -560], "solution": [[-350, -560], [-350, 480]]},
                    {"kind": "Thief", "at": [0, -560], "route": [[0, -500], [0, 480]]},
                    {"kind": "Obstacles", "at": [350, -560], "route": [[350, -500], [350, 480]]}],
        "houses": [("Green", [-350, 560])]},
    # A wall across the middle to draw round.
    "wall": {
        "walkers": [{"kind": "Yellow", "at": [0, -560],
                     "solution": [[0, -560], [0, -220], [-420, -220], [-420, 180], [0, 180], [0, 480]]}],
        "houses": [("Yellow", [0, 560])], "walls": [[0, 0, 560, 70]]},
    # Two walkers side by side, each below its house.
    "pair": {
        "walkers": [{"kind": "Green", "at": [-300, -560], "solution": [[-300, -560], [-300, 480]]},
                    {"kind": "Pink", "at": [300, -560], "solution": [[300, -560], [300, 480]]}],
        "houses": [("Green", [-300, 560]), ("Pink", [300, 560])]},
    # A thief steps into the pink walker's straight way up and stands there; green's way is clear.
    "thief": {
        "walkers": [{"kind": "Pink", "at": [-300, -560], "solution": [[-300, -560], [-450, -100], [-300, 480]]},
                    {"kind": "Green", "at": [350, -560], "solution": [[350, -560], [350, 480]]},
                    {"kind": "Thief", "at": [-150, -80], "route": [[-200, -100], [-300, -100]]}],
        "houses": [("Pink", [-300, 560]), ("Green", [350, 560])]},
    # Levels that keep one kind of hazard busy all through a won play, for the allocation counts.
    # Two looping roads whose cars a rock stops and a one-shot road, all left of the walker's way.
    "hazards-roads": {
        "walkers": [{"kind": "Green", "at": [420, -560], "solution": [[420, -560], [420, 480]]}],
        "houses": [("Green", [420, 560])],
        "roads": [{"name": "Rock Road", "y": -250, "loop": True, "duration": 1.2, "delay": 0.3, "count": 4},
                  {"name": "Once Road", "y": 0, "duration": 1.0},
                  {"name": "Bus Road", "y": 250, "loop": True, "duration": 1.4, "delay": 0.4, "count": 3,
                   "vehicle": "Bus"}],
        "obstacles": [{"at": [150, -250], "radius": 40}, {"at": [150, 0], "radius": 40}, {"at": [120, 250], "radius": 40}],
        "diamonds": [[420, 120]]},
    # Two walkers through a group of two gates, and a thief through a lone gate between them.
    "hazards-gates": {
        "walkers": [{"kind": "Green", "at": [-300, -560], "solution": [[-300, -560], [-300, 480]]},
                    {"kind": "Pink", "at": [300, -560], "solution": [[300, -560], [300, 480]]},
                    {"kind": "Thief", "at": [0, -560], "route": [[0, -500], [0, 300]]}],
        "houses": [("Green", [-300, 560]), ("Pink", [300, 560])],
        "barriers": [[{"at": [-300, 0]}, {"at": [300, 0]}], [{"at": [0, -250], "size": [160, 120]}]]},
    # Two thieves on their routes either side of a walker, one walking up and one down.
    "hazards-thieves": {
        "walkers": [{"kind": "Green", "at": [-400, -560], "solution": [[-400, -560], [-400, 480]]},
                    {"kind": "Thief", "at": [0, -560], "route": [[0, -500], [0, 300]]},
                    {"kind": "Thief", "at": [250, 400], "route": [[250, 350], [250, -450]]}],
        "houses": [("Green", [-400, 560])]},
    # A guard pushing a crate that then holds itself, and a rock pushing a crate from the first frame.
    "hazards-crates": {
        "walkers": [{"kind": "Green", "at": [-420, -560], "solution": [[-420, -560], [-420, 480]]},
                    {"kind": "Obstacles", "at": [-400, -300], "route": [[-300, -300], [150, -300]]}],
        "houses": [("Green", [-420, 560])],
        "obstacles": [{"kind": "crate", "name": "Held Crate", "at": [-100, -300]},
                      {"kind": "crate", "name": "Free Crate", "id": "freeCrate", "at": [0, 300], "mass": 2},
                      {"kind": "rock", "name": "Pusher", "at": [-200, 300], "radius": 30, "pushes": "freeCrate",
                       "pushForce": 120}]},
    # Route walkers only: the level has no player walker to decide it.
    "routes": {
        "walkers": [{"kind": "Thief", "at": [-200, -560], "route": [[-200, -500], [-200, 0]]},
                    {"kind": "Obstacles", "at": [200, -560], "route": [[200, -500], [200, 0]]}],
        "houses": []},
}


# Small levels for the solver's tests (tests/data/levels/solver/).
SOLVER_LEVELS = {
    # A one-shot car reaches the middle as a straight walker does on every screen, and the road spans the
    # level: the only way is a detour that lets the car pass first.
    "detour": {
        "walkers": [{"kind": "Green", "at": [0, -560], "solution": [[0, -560], [0, 480]]}],
        "houses": [("Green", [0, 560])],
        "roads": [{"y": -200, "duration": 1.6}]},
    # The only way through the wall is a gate that a thief passes at once: its group closes long before
    # the walker can get there.
    "closed": {
        "walkers": [{"kind": "Green", "at": [-420, -560], "solution": [[-420, -560], [-420, 480]]},
                    {"kind": "Thief", "at": [0, -160], "route": [[0, -80], [0, 200], [300, 200]]}],
        "houses": [("Green", [-420, 560])],
        "walls": [[-320, 0, 440, 70], [320, 0, 440, 70]],
        "barriers": [[{"at": [0, 0], "size": [200, 110]}]]},
    # Two thieves cross the way up to the gap, one just before the walker would and one a little later:
    # the walker must pass between them, so its timing window is narrow.
    "window": {
        "walkers": [{"kind": "Green", "at": [0, -560], "solution": [[0, -560], [0, 480]]},
                    {"kind": "Thief", "at": [-450, -200], "route": [[-400, -200], [450, -200]]},
                    {"kind": "Thief", "at": [-500, -600], "route": [[-500, -550], [-500, -200], [450, -200]]}],
        "houses": [("Green", [0, 560])],
        "walls": [[-345, 0, 390, 70], [345, 0, 390, 70]]},
    # Two rocks leave a gap the line passes but a walker does not; the way round is by the right edge.
    "gap": {
        "walkers": [{"kind": "Green", "at": [0, -560], "solution": [[0, -560], [0, 480]]}],
        "houses": [("Green", [0, 560])],
        "walls": [[-345, 0, 390, 70], [275, 0, 250, 70]],
        "obstacles": [{"at": [-90, 0], "radius": 60}, {"at": [90, 0], "radius": 60}]},
}


def make_solver_levels():
    for name, layout in SOLVER_LEVELS.items():
        write(f"tests/data/levels/solver/{name}.json", level_template(0, layout))


def make_test_levels():
    for name, layout in TEST_LEVELS.items():
        write(f"tests/data/levels/rules/{name}.json", level_template(0, layout))


SOLUTIONS = "tests/data/levels/solutions.json"


def read_json(path):
    try:
        with open(os.path.join(ROOT, path)) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def make_levels():
    """Writes the level templates and the stored solutions. Each walker's "intended" way is the authored
    one (the hint line shows it); its "solution", which the checks play, is the solver's own: it is kept
    from the last `solve-levels --write` while the level and its intended ways are unchanged, and is the
    intended way until the solver is run again (a test compares the two)."""
    old = {l["level"]: l for l in (read_json(SOLUTIONS) or {}).get("levels", [])}
    solutions = []
    for i, layout in enumerate(LEVELS, start=1):
        if i in TIPS:
            layout = dict(layout, tip=TIPS[i])
        path = f"resources/Prefebs/Levels/{i}.json"
        template = level_template(i, layout)
        unchanged = read_json(path) == json.loads(json.dumps(template))
        write(path, template)
        walkers = [{"kind": w["kind"], "intended": w["solution"], "solution": w["solution"]}
                   for w in layout["walkers"] if w["kind"] in COLOURS]
        entry = {"level": i, "walkers": walkers, "diamonds": len(layout.get("diamonds", []))}
        before = old.get(i)
        if unchanged and before and [w.get("intended") for w in before["walkers"]] == [w["intended"] for w in walkers]:
            for w, b in zip(walkers, before["walkers"]):
                w["solution"] = b["solution"]
            entry["diamonds"] = before["diamonds"]
        if "losses" in layout:
            entry["losses"] = layout["losses"]
        solutions.append(entry)
    # Sorted keys: the same form solve-levels writes, so the two tools leave the same file.
    full = os.path.join(ROOT, SOLUTIONS)
    with open(full, "w") as f:
        json.dump({"levels": solutions}, f, indent=1, sort_keys=True)
        f.write("\n")
    return len(LEVELS)


# ---- the gameplay scene ---------------------------------------------------------------------

def text(t, size, align="MiddleCenter", bold=True, color=None):
    c = {"type": "Text", "text": t, "fontSize": size, "alignment": align, "bold": bold, "raycastTarget": False}
    if color:
        c["color"] = color
    return c


def button(x, y, w, h, sprite, label, call, oid=None, size=54, anchor=(0.5, 0.5)):
    o = {"name": label + " Button", "components": [
        rect(x, y, w, h, anchor), image(sprite, raycast=True), {"type": "Button"},
        {"type": "ButtonCall", "target": {"ref": "manager"}, "call": call}],
        "children": [{"name": "Label", "components": [rect(0, 6, w, h), text(label, size, color="#ffffff")]}]}
    if oid:
        o["id"] = oid
    return o


# Screen canvases match the reference width on phones and its height on tablets, where a width
# match would push the top and bottom rows off the screen.
CANVAS_ADJUST = {"type": "CanvasAdjust", "IOs": True, "Min": 0, "Max": 1}


def make_gameplay_scene(levels):
    gem_bar_anims = [{"name": "In", "kind": "Scale", "from": [0, 0, 1], "to": [1, 1, 1], "duration": 0.3, "ease": "OutBack"},
                     {"name": "Out", "kind": "Scale", "to": [0.001, 0.001, 1], "duration": 0.25, "ease": "InBack"}]
    ui = {"name": "UI", "components": [
        {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": {"ref": "camera"}, "sortingOrder": 10},
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        CANVAS_ADJUST, {"type": "RectTransform"}], "children": [
        # The top row sits inside the screen's safe area (clear of a notch); its strip reaches up behind the notch.
        {"name": "Safe Area", "components": [rect(0, 0, 0, 0) | {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                                              {"type": "SafeArea"}], "children": [
        {"name": "Top Fill", "components": [rect(0, 0, 0, 400, (0.5, 1), (0.5, 0)) | {"anchorMin": [0, 1], "anchorMax": [1, 1]},
                                             image("Art/UI/white", "#74a6f0")]},
        {"id": "topBar", "name": "Top Bar", "components": [rect(0, 0, 0, 160, (0.5, 1), (0.5, 1)) | {"anchorMin": [0, 1], "anchorMax": [1, 1]},
                                            image("Art/UI/bar")]},
        {"name": "Home Button", "components": [
            rect(68, -80, 110, 110, (0, 1)), image("Art/UI/home", raycast=True), {"type": "Button"},
            {"type": "ButtonCall", "target": {"ref": "goto"}, "call": "SceneName(Menu)"}]},
        {"name": "Level Badge", "components": [rect(40, -80, 330, 110, (0.5, 1)), image("Art/UI/level_badge")],
         "children": [{"id": "levelText", "name": "Level Text", "components": [rect(0, 4, 320, 100), text("Level 1", 56)]}]},
        {"id": "gemBar", "name": "Gem Bar", "components": [rect(270, -80, 250, 100, (0, 1)), image("Art/UI/gem_bar"),
                                                           {"type": "TweenAnimation", "animations": gem_bar_anims}],
         "children": [{"id": "gemCounter", "name": "Gem Counter", "components": [rect(0, 0, 250, 100)], "children": [
             {"name": "Icon", "components": [rect(-80, 0, 74, 74), image("Art/Pickups/coin")]},
             {"name": "Amount", "components": [rect(36, 2, 160, 90), text("0", 54, "MiddleCenter", color="#ffffff")]}]}]},
        {"id": "hintButton", "name": "Hint Button", "components": [
            rect(-140, -80, 130, 130, (1, 1)), image("Art/UI/hint", raycast=True), {"type": "Button"},
            {"type": "ButtonCall", "target": {"ref": "manager"}, "call": "Give_Hint(false)"},
            {"type": "TweenAnimation", "animations": [
                {"name": "Out", "kind": "Scale", "to": [0.001, 0.001, 1], "duration": 0.25, "ease": "InBack"}]}],
         "children": [
             {"id": "hintCount", "name": "Hint Count", "components": [rect(40, -40, 60, 60), image("Art/UI/white", "#e0403a")],
              "children": [{"id": "hintCounter", "name": "Counter", "components": [rect(0, 0, 60, 60), text("2", 40, color="#ffffff")]}]},
             {"id": "hintAd", "name": "Hint Ad", "active": False, "components": [rect(0, 0, 130, 130), image("Art/UI/hint_ad")]}]},
        # Says why a level was lost during the second before the replay; all but opaque, as it sits over
        # the level's top row (its tip line and diamond counter) on shorter screens.
        {"id": "lossLine", "name": "Loss Line", "active": False, "components": [
            rect(0, -330, 820, 130, (0.5, 1)), image("Art/UI/white", "#1d2b3af2")], "children": [
            {"id": "lossText", "name": "Loss Text", "components": [rect(0, 0, 800, 120), text("", 64, color="#ffffff")]}]}]},
        {"id": "levelComplete", "name": "Level Complete", "active": False, "components": [
            rect(0, 0, 0, 0) | {"anchorMin": [0, 0], "anchorMax": [1, 1]}, image("Art/UI/white", "#00000099", True)],
         "children": [
             # The panel runs the screen's height with its middle left clear: the medium banner shows
             # there (300 x 250 dp at the centre), so the texts sit above it and the buttons below.
             # Its ends keep inside the safe area, clear of the gem counter lifted above the dim on a win.
             {"name": "Panel", "components": [rect(0, 0, 900, -340) | {"anchorMin": [0.5, 0], "anchorMax": [0.5, 1]},
                                              image("Art/UI/panel"), {"type": "SafeInset", "top": 170, "bottom": 170}],
              "children": [
                 {"name": "Title", "components": [rect(0, -80, 800, 100, (0.5, 1)), text("Level Complete!", 72, color="#3a3a3a")]},
                 # Winning the last level: a word before play goes on at level 1 (over the collected line's top).
                 {"id": "allDone", "name": "All Done", "active": False, "components": [
                     rect(0, -128, 800, 44, (0.5, 1)), text("All levels done!", 40, color="#2f9e44")]},
                 {"name": "Collected", "components": [rect(0, -180, 400, 100, (0.5, 1))], "children": [
                     {"name": "Coin", "components": [rect(-110, 0, 90, 90), image("Art/Pickups/coin")]},
                     {"id": "collected", "name": "Collected Germs", "components": [rect(60, 0, 220, 100), text("+0", 76, "MiddleLeft", color="#3a3a3a")]}]},
                 {"name": "Bonus", "components": [rect(-110, -265, 460, 56, (0.5, 1)), text("Watch for a bonus:", 40, "MiddleRight", color="#666666", bold=False)]},
                 {"id": "reward", "name": "Reward Germs", "components": [rect(260, -265, 240, 56, (0.5, 1)), text("5 - 20", 50, "MiddleLeft", color="#e08a1e")]},
                 # Kept inside the panel's inner edge, clear of its rounded corners.
                 button(-250, 110, 300, 130, "Art/UI/button_orange", "Bonus", "Give_Germs(true)", oid="bonusButton", anchor=(0.5, 0)),
                 button(75, 110, 300, 130, "Art/UI/button", "Claim", "Give_Germs(false)", size=50, anchor=(0.5, 0)),
                 button(325, 110, 150, 130, "Art/UI/button_blue", "Retry", "Retry()", size=40, anchor=(0.5, 0))]}]}]}
    # Above the panel's dim, laid out as the safe area: the gem counter moves here on a win.
    ui["children"].append({"id": "gemFront", "name": "Front Safe Area", "components": [
        rect(0, 0, 0, 0) | {"anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "SafeArea"}]})
    # The win's confetti (GamePlayManager.Confetti): four bursts, one per walker colour.
    confetti = {"id": "confetti", "name": "Confetti", "position": [0, -1.5, 0], "children": [
        {"name": f"Confetti {colour}", "components": [
            {"type": "ParticleSystem", "count": 22, "lifetime": 1.8, "speed": 7, "speedJitter": 0.45, "spread": 120, "gravity": 7,
             "sprite": "Art/UI/white", "startColor": hexc, "endColor": hexc + "00",
             "startSize": 0.2, "endSize": 0.12, "playOnAwake": False},
            {"type": "ParticleRenderer", "sortingOrder": 20}]} for colour, hexc in COLOURS.items()]}
    objects = [
        {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#8fd18a"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        # The long-lived managers: the first scene that carries them creates them, later copies remove themselves.
        {"template": "Prefebs/Managers/GameManager"},
        {"template": "Prefebs/Managers/SoundManager"},
        {"template": "Prefebs/Managers/CoinManager"},
        {"template": "Prefebs/Managers/AdsManager"},
        {"template": "Prefebs/Managers/CP_Manager"},
        {"name": "Background", "components": [
            {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": {"ref": "camera"}, "sortingOrder": -10},
            {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
            CANVAS_ADJUST, {"type": "RectTransform"}], "children": [
            {"name": "Park", "components": [rect(0, 0, 0, 0) | {"anchorMin": [0, 0], "anchorMax": [1, 1]}, image("Art/Level/background")]}]},
        {"id": "levelParent", "name": "LevelParent"},
        ui,
        confetti,
        {"name": "Targets", "components": [{"type": "Targets", "Text_Targets": [{"ref": "gemCounter"}]}]},
        # Home: the button and the back key return to the menu through the loading screen.
        {"id": "goto", "name": "GotoScene", "components": [{"type": "GotoScene"}, {"type": "BackKey", "SceneName": "Menu",
                                                                     "Blockers": [{"ref": "levelComplete"}]}]},
        {"id": "manager", "name": "GamePlayManager", "components": [{
            "type": "GamePlayManager", "Germs_Bar": {"ref": "gemBar"}, "Collected_Germs": {"ref": "collected"},
            "Reward_Germs": {"ref": "reward"}, "Level_Text": {"ref": "levelText"}, "_camera": {"ref": "camera"},
            "LevelParent": {"ref": "levelParent"}, "LevelComplete": {"ref": "levelComplete"},
            "Hint": {"ref": "hintButton"}, "Hint_Ad": {"ref": "hintAd"}, "Hint_Count": {"ref": "hintCount"},
            "Counter": {"ref": "hintCounter"}, "Bonus_Button": {"ref": "bonusButton"}, "All_Done": {"ref": "allDone"},
            "Loss_Text": {"ref": "lossText"}, "Gem_Counter_Front": {"ref": "gemFront"},
            "Top_Bar": {"ref": "topBar"}, "Confetti": {"ref": "confetti"}}]},
    ]
    write("scenes/GamePlay.json", {"objects": objects})
    # The level count lives in the game state; every scene that needs the state carries this template.
    write("resources/Prefebs/Managers/GameManager.json", {"object": {
        "name": "GameManager", "components": [{"type": "GameManager", "Max_Levels": levels}]}})


def make_managers():
    write("resources/Prefebs/Managers/SoundManager.json", {"object": {
        "name": "SoundManager", "components": [{
            "type": "SoundManager", "audio_src_Bg": {"ref": "music"}, "audio_src_Other": {"ref": "effects"},
            "SoundClips": ["Sounds/click", "Sounds/spin_tick", "Sounds/spin_prize", "Sounds/coin", "Sounds/fail",
                           "Sounds/level_won", "Sounds/level_complete"]}],
        "children": [
            {"id": "music", "name": "Music", "components": [
                {"type": "AudioSource", "clip": "Sounds/music", "loop": True, "playOnAwake": True, "volume": 0.5}]},
            {"id": "effects", "name": "Effects", "components": [{"type": "AudioSource", "volume": 0.9}]}]}})
    write("resources/Prefebs/Coin.json", {"object": {"name": "Coin", "components": [
        rect(w=72, h=72), image("Art/Pickups/coin")]}})
    write("resources/Prefebs/CoinBurst.json", {"object": {"name": "Coin Burst", "components": [
        {"type": "ParticleSystem", "count": 24, "lifetime": 0.8, "speed": 2.5, "spread": 360, "gravity": 3,
         "sprite": "Art/Pickups/particle", "startColor": "#fff2a8", "endColor": "#ffd00000",
         "startSize": 0.25, "endSize": 0.05, "playOnAwake": False},
        {"type": "ParticleRenderer"}]}})
    write("resources/Prefebs/Managers/CoinManager.json", {"object": {
        "name": "CoinManager", "components": [
            {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "sortingOrder": 30},
            {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
            CANVAS_ADJUST, {"type": "RectTransform"},
            {"type": "CoinManager", "CoinsPrefeb": "Prefebs/Coin", "CoinParticle": "Prefebs/CoinBurst",
             "Animation_Delay": 0.15, "Min_AnimDuration": 0.5, "Max_AnimDuration": 0.95, "CoinSize": 1,
             "Spread": 0.6, "EaseType": "InOutQuad", "CoinSound": "Sounds/coin"}],
        "children": [{"name": "Coins"}]}})


if __name__ == "__main__":
    make_managers()
    make_walkers()
    make_vehicles()
    make_test_levels()
    make_solver_levels()
    n = make_levels()
    make_gameplay_scene(n)
    print(f"wrote walkers, materials, {n} levels and the gameplay scene")
