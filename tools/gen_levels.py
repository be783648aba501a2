#!/usr/bin/env python3
"""Writes the level templates (assets/Levels/**) and the main scene (assets/scenes/Main.json).

Every level object is an instance of a template ("template" entries). Where the art template
(assets/Templates/<Name>.json, assets/Models/<Name>.json) exists it is used; otherwise a
placeholder of the same name, tag and components is written to assets/Levels/Placeholders and
used instead. Run again once the art arrives: the placeholders are then no longer referenced.

    python3 tools/gen_levels.py            # writes everything
    python3 tools/gen_levels.py --pace 6   # forward speed of the figure, units per second

Layout: x runs along the level from the start (x = 0, where the figure starts) to the level's
end target; y is up, ground top at y = 0; the flight plane is z = 0 and the camera looks from -z.
On straight levels the figure cruises under the balloon ceiling (y 19); vertical levels raise
it to the level manager's clampMinHeight.
"""
import argparse
import json
import math
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
ASSETS = os.path.join(ROOT, "assets")

# Height limits written into the level manager (the balloons add 4 to them).
CLAMP_MIN_HEIGHT = 40.0  # vertical levels
CLAMP_MAX_HEIGHT = 20.0  # distance run
# A balloon floats this far above its root (Templates/Balloon): what is hung for the balloons
# rather than the figure hangs that much higher.
BALLOON_LIFT = 1.5
SPEED = 0.3  # balloon manager interpolation factor per frame; sets the pace
START_CLEAR = (-10.0, 25.0)  # x range around the start that holds no kill zone


def write_json(rel, doc):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def exists(rel):
    return os.path.exists(os.path.join(ASSETS, rel + ".json"))


def r3(v):
    return [round(float(x), 3) for x in v]


# --- materials ---------------------------------------------------------------------------------

MATERIALS = {
    "Grass": {"color": "#6cbf4a"},
    "Dirt": {"color": "#8a5a36"},
    "Rock": {"color": "#8d8f99"},
    "Spike": {"color": "#c9ced8", "smoothness": 0.7},
    "SpikeBase": {"color": "#5b5f6b"},
    "Saw": {"color": "#d9dde6", "smoothness": 0.8},
    "Hazard": {"color": "#e0402f"},
    "Water": {"color": [0.2, 0.55, 0.95, 0.75], "transparent": True, "smoothness": 0.9},
    "Lava": {"color": "#ff6a1a", "emission": [1.0, 0.35, 0.05, 1.0], "unlit": False},
    "Fan": {"color": "#4f6d8c"},
    "Wind": {"color": [1, 1, 1, 0.45], "transparent": True, "unlit": True},
    "Brick": {"color": "#c8743f"},
    "BrickDark": {"color": "#9b5531"},
    "Portal": {"color": "#a64dff", "emission": [0.45, 0.15, 0.8, 1.0]},
    "Coin": {"color": "#ffd21f", "emission": [0.5, 0.38, 0.0, 1.0], "smoothness": 0.8},
    "Tile": {"color": "#f4efe2"},
    "TileAlt": {"color": "#ffd9a0"},
    "Wall": {"color": "#d65a5a"},
    "Post": {"color": "#7a5233"},
    "Flag": {"color": "#ff4f6d"},
    "HillNear": {"color": "#79c25a"},
    "HillMid": {"color": "#8fcf73"},
    "HillFar": {"color": "#a9d6c0"},
    "Mountain": {"color": "#9fb3cf"},
    "Snow": {"color": "#f3f6fb"},
    "Cloud": {"color": [1, 1, 1, 0.92], "transparent": True},
    "Trunk": {"color": "#6b4a2b"},
    "Leaves": {"color": "#3f9e43"},
    "Hint": {"color": "#ffffff", "unlit": True},
}


def write_materials():
    for name, fields in MATERIALS.items():
        write_json(f"Levels/Materials/{name}.json", dict({"type": "Material"}, **fields))


def mat(name):
    return f"Levels/Materials/{name}"


def mesh(prim, material, pos=(0, 0, 0), scale=(1, 1, 1), rot=None, name=None):
    o = {"name": name or prim.capitalize(), "position": r3(pos), "scale": r3(scale),
         "components": [{"type": "MeshRenderer", "primitive": prim, "material": mat(material)}]}
    if rot:
        o["rotation"] = r3(rot)
    return o


# --- placeholders (same names, tags and components as the art templates) ------------------------

def ph_coin():
    return {"name": "Coin", "tag": "Coin",
            "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 0.9}],
            "children": [mesh("cylinder", "Coin", scale=(1.2, 0.16, 1.2), rot=(90, 0, 0), name="Face")]}


def ph_spikes():
    kids = [mesh("box", "SpikeBase", pos=(0, 0.15, 0), scale=(4, 0.3, 3), name="Base")]
    for i in range(4):
        for zz in (-0.8, 0.8):
            kids.append(mesh("cone", "Spike", pos=(-1.5 + i, 0.9, zz), scale=(0.8, 1.3, 0.8), name="Spike"))
    return {"name": "Spikes", "tag": "Killzone",
            "components": [{"type": "BoxCollider", "center": [0, 0.75, 0], "size": [4, 1.5, 3]}],
            "children": kids}


def ph_saw():
    return {"name": "Saw", "tag": "Killzone",
            "components": [{"type": "SphereCollider", "radius": 1.5}],
            "children": [mesh("cylinder", "Saw", scale=(3, 0.25, 3), rot=(90, 0, 0), name="Blade"),
                         mesh("torus", "Hazard", scale=(2.2, 2.2, 0.6), name="Teeth"),
                         mesh("box", "SpikeBase", scale=(0.6, 0.6, 0.6), name="Hub")]}


def ph_pool(name, material):
    return {"name": name, "tag": "Killzone",
            "components": [{"type": "BoxCollider", "center": [0, -1.2, 0], "size": [8, 2, 8]}],
            "children": [mesh("box", material, pos=(0, -1.3, 0), scale=(8, 2, 8), name="Surface"),
                         mesh("box", "Rock", pos=(0, -2.6, 0), scale=(8.4, 0.4, 8.4), name="Bed")]}


def ph_fan():
    kids = [{"name": "Direction", "position": [0, -1, 0]},
            mesh("cylinder", "Fan", pos=(0, 0.3, 0), scale=(3.2, 0.6, 3.2), name="Housing"),
            mesh("box", "SpikeBase", pos=(0, 0.7, 0), scale=(3.0, 0.1, 0.3), name="Blade")]
    wind = {"name": "Wind", "position": [0, 0.8, 0], "rotation": [-90, 0, 0],
            "components": [{"type": "ParticleSystem", "looping": True, "playOnAwake": True,
                            "rateOverTime": 14.0, "startLifetime": 1.4, "startSpeed": 7.0,
                            "startSize": 0.35, "shapeAngle": 8.0, "shapeRadius": 1.3,
                            "startColor": [1, 1, 1, 0.6], "colorOverLifetimeStart": [1, 1, 1, 0.7],
                            "colorOverLifetimeEnd": [1, 1, 1, 0.0], "material": mat("Wind")}]}
    kids.append(wind)
    return {"name": "Fan", "tag": "Fan",
            "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 6, 0], "size": [4, 12, 6]},
                           {"type": "Fan", "strenght": 3.0, "directionOjb": "#Fan/Direction"}],
            "children": kids}


def ph_breakable():
    kids, refs = [], []
    for i in range(6):
        n = f"Frag{i}"
        kids.append({"name": n, "position": [0, 0.5 + i, 0],
                     "components": [{"type": "Rigidbody", "mass": 0.5, "isKinematic": True},
                                    {"type": "BoxCollider", "size": [1.4, 0.95, 2.6]},
                                    {"type": "MeshRenderer", "primitive": "box",
                                     "material": mat("Brick" if i % 2 == 0 else "BrickDark")}],
                     "scale": [1.4, 0.95, 2.6]})
        refs.append(f"#Breakable/{n}")
    # the fragments' own colliders are scaled with them; the root holds the contact volume
    for k in kids:
        k["components"][1]["size"] = [1, 1, 1]
    return {"name": "Breakable",
            "components": [{"type": "BoxCollider", "center": [0, 3, 0], "size": [1.6, 6, 3]},
                           {"type": "LightObstacle", "listFrag": refs}],
            "children": kids}


def ph_teleporter():
    return {"name": "Teleporter",
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2.5, 4.5, 4]},
                           {"type": "LineRenderer", "startWidth": 0.15, "endWidth": 0.15,
                            "startColor": [0.75, 0.4, 1, 0.9], "endColor": [0.75, 0.4, 1, 0.2]},
                           {"type": "Teleporter"}],
            "children": [mesh("torus", "Portal", scale=(3.2, 4.2, 1.2), name="Ring")]}


def ph_teleporter_exit():
    return {"name": "TeleporterExit", "scale": [0, 0, 0],
            "children": [mesh("torus", "Portal", scale=(3.2, 4.2, 1.2), name="Ring")]}


def ph_start_item(name, flag):
    return {"name": name,
            "children": [mesh("cylinder", "Post", pos=(-3, 2.5, 1.5), scale=(0.25, 5, 0.25), name="Pole"),
                         mesh("box", flag, pos=(-2.1, 4.4, 1.5), scale=(1.8, 1.1, 0.08), name="Flag"),
                         mesh("box", "Rock", pos=(0, 0.1, 0), scale=(5, 0.2, 5), name="Pad")]}


def ph_distance_end():
    """Wall at child 0, triggers, tile row at child 5 (tiles along +x)."""
    wall = {"name": "Wall", "children": []}
    for yy in range(7):
        for zz in (-1.5, 0, 1.5):
            wall["children"].append({
                "name": "Piece", "position": [0, 1 + 2 * yy, zz], "scale": [1, 2, 1.5],
                "components": [{"type": "Rigidbody", "mass": 0.4, "isKinematic": True},
                               {"type": "BoxCollider", "size": [1, 1, 1]},
                               {"type": "MeshRenderer", "primitive": "box",
                                "material": mat("Wall" if (yy + int(zz)) % 2 == 0 else "Tile")}]})
    trig = lambda n, tag, x, w: {"name": n, "tag": tag, "position": [x, 15, 0],
                                 "components": [{"type": "BoxCollider", "isTrigger": True, "size": [w, 40, 10]}]}
    tiles = {"name": "Tiles", "children": []}
    n_tiles, spacing, first = 12, 10.0, 8.0
    for i in range(n_tiles):
        x = first + i * spacing
        tiles["children"].append({
            "name": f"Tile{i + 1}", "position": [x, 0, 0],
            "components": [{"type": "MetterCount", "countDynamically": False}],
            "children": [
                {"name": "Number", "position": [0, 2.2, -4.2],
                 "components": [{"type": "TextLabel3D", "text": "0 <sprite index=0> ", "characterSize": 1.3,
                                 "color": "#ffffff", "shadow": False}]},
                {"name": "Shadow", "position": [0.08, 2.12, -4.1],
                 "components": [{"type": "TextLabel3D", "text": "0 <sprite index=0> ", "characterSize": 1.3,
                                 "color": [0, 0, 0, 0.5], "shadow": False}]},
                mesh("box", "Tile" if i % 2 == 0 else "TileAlt", pos=(0, 0.05, 0), scale=(spacing - 0.2, 0.1, 10),
                     name="Floor")]})
    length = first + n_tiles * spacing
    floor = {"name": "Floor", "position": [length / 2, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [length + 10, 1, 20]}],
             "children": [mesh("box", "Dirt", scale=(length + 10, 1, 20), name="Mesh")]}
    end_zone = {"name": "EndZone", "tag": "end", "position": [length / 2, 1.2, 0],
                "components": [{"type": "BoxCollider", "isTrigger": True, "size": [length, 2.4, 10]}]}
    back = {"name": "BackWall", "position": [length + 4, 10, 0],
            "components": [{"type": "BoxCollider", "size": [2, 20, 20]}],
            "children": [mesh("box", "Rock", scale=(2, 20, 20), name="Mesh")]}
    return {"name": "DistanceEnd",
            "children": [wall,                                             # 0 wall
                         trig("WallTrigger", "EndDistanceStart", -6, 4),   # 1
                         trig("ChallengeTrigger", "EndDistanceStart2", 3, 2),  # 2
                         floor,                                            # 3
                         end_zone,                                         # 4
                         tiles,                                            # 5 tile row
                         back]}


PLACEHOLDERS = {
    "Coin": ph_coin, "Spikes": ph_spikes, "Saw": ph_saw,
    "Water": lambda: ph_pool("Water", "Water"), "Lava": lambda: ph_pool("Lava", "Lava"),
    "Fan": ph_fan, "Breakable": ph_breakable, "Teleporter": ph_teleporter,
    "TeleporterExit": ph_teleporter_exit, "DistanceEnd": ph_distance_end,
    "StartItemFlag": lambda: ph_start_item("StartItemFlag", "Flag"),
    "StartItemBanner": lambda: ph_start_item("StartItemBanner", "Portal"),
}


# Where each kind's art template lives, and its width along x (for laying out rows).
ART = {
    "Coin": ("Templates/Coin", 1.0),
    "Spikes": ("Templates/Hazards/Spikes", 6.0),
    "SpikesWide": ("Templates/Hazards/SpikesWide", 12.0),
    "SpikesCeiling": ("Templates/Hazards/SpikesCeiling", 6.0),
    "SpikesCeilingShort": ("Templates/Hazards/SpikesCeilingShort", 3.0),
    "Saw": ("Templates/Hazards/Saw", 2.8),
    "HangingSaw": ("Templates/Hazards/HangingSaw", 2.8),
    "Water": ("Templates/Hazards/Water", 20.0),
    "Lava": ("Templates/Hazards/Lava", 20.0),
    "Fan": ("Templates/Fan", 3.2),
    "FanTall": ("Templates/FanTall", 3.2),
    "Crates": ("Templates/Obstacles/Crates", 2.1),
    "GlassWall": ("Templates/Obstacles/GlassWall", 0.9),
    "Block": ("Templates/Obstacles/Block", 2.0),
    "Teleporter": ("Templates/TeleporterPortal", 2.2),
    "TeleporterExit": ("Templates/TeleporterExit", 2.4),
    "DistanceEnd": ("Templates/EndDistance", 0.0),
    "StartPad": ("Templates/StartItems/StartPad", 3.2),
    "StartPlatform": ("Templates/StartItems/StartPlatform", 4.0),
    "StartPost": ("Templates/StartItems/StartPost", 3.0),
}
# Placeholders stand in for missing art under the same names; their sizes differ, so rows are
# laid out with the width of whichever template is used.
PLACEHOLDER_OF = {"FanTall": "Fan", "HangingSaw": "Saw", "SpikesWide": "Spikes", "SpikesCeiling": "Spikes", "SpikesCeilingShort": "Spikes", "Crates": "Breakable",
                  "GlassWall": "Breakable", "Block": "Breakable", "StartPad": "StartItemFlag",
                  "StartPlatform": "StartItemFlag", "StartPost": "StartItemBanner"}
PLACEHOLDER_WIDTH = {"Spikes": 4.0, "Water": 8.0, "Lava": 8.0, "Breakable": 1.6}


def art_present(kind):
    return kind in ART and exists(ART[kind][0])


def template_path(kind):
    """The art template when it exists, else our placeholder (written on first use)."""
    if art_present(kind):
        return ART[kind][0]
    name = PLACEHOLDER_OF.get(kind, kind)
    rel = f"Levels/Placeholders/{name}"
    write_json(rel + ".json", {"objects": [PLACEHOLDERS[name]()]})
    return rel


def width(kind):
    if art_present(kind):
        return ART[kind][1]
    return PLACEHOLDER_WIDTH.get(PLACEHOLDER_OF.get(kind, kind), 4.0)


def inst(name, pos, **extra):
    o = {"template": template_path(name), "position": r3(pos)}
    o.update(extra)
    return o


# --- level building ----------------------------------------------------------------------------

class Level:
    def __init__(self, name, length, vertical=False, rivals=False, seed=0):
        self.name = name
        self.length = length
        self.vertical = vertical
        self.rivals = rivals
        self.objects = []
        self.pits = []  # (x0, x1) gaps in the ground
        self.rng = random.Random(seed)
        self.counter = {}

    def uid(self, base):
        self.counter[base] = self.counter.get(base, 0) + 1
        return f"{base}{self.counter[base]}"

    def add(self, kind, pos, **extra):
        o = inst(kind, pos, **extra)
        o["name"] = self.uid(kind)
        self.objects.append(o)
        return o

    # sections ------------------------------------------------------------------------------
    def coins(self, x, y, n=5, dx=3.0, arc=2.0):
        # Where the body flies: the hips cruise a little under the balloon ceiling.
        lo, hi = (34.0, CLAMP_MIN_HEIGHT + 4) if self.vertical else (15.5, 19.5)
        y = min(max(y, lo), hi - arc)
        for i in range(n):
            t = i / max(n - 1, 1)
            self.add("Coin", (x + i * dx, y + arc * math.sin(t * math.pi), 0))

    def spikes(self, x, n=1, wide=False):
        kind = "SpikesWide" if wide else "Spikes"
        w = width(kind)
        for i in range(n):
            self.add(kind, (x + w * i + w / 2, 0, 0))
        return x + w * n

    def ceiling(self, x, y, n=1, kind="SpikesCeiling"):
        """Spikes hanging with their points down to height y."""
        w = width(kind)
        for i in range(n):
            self.add(kind, (x + w * i + w / 2, y + 1.6, 0))
        return x + w * n

    def pool(self, x, kind="Water"):
        w = width(kind)
        self.add(kind, (x + w / 2, 0, 0))
        self.pits.append((x, x + w))
        return x + w

    def saw(self, x, y):
        self.add("Saw", (x, y, 0))

    def tower(self, x, top):
        """Saws stacked from the ground to `top`: fly over them."""
        y = 1.4
        while y - 1.4 < top:
            self.saw(x, y)
            y += 2.8
        return x + width("Saw")

    def column(self, x, bottom, top):
        """Saws stacked from `bottom` up to `top`."""
        y = bottom + 1.4
        while y - 1.4 < top:
            self.saw(x, y)
            y += 2.8
        return x + width("Saw")

    def hanging(self, x, bottom, top):
        """Saws on a chain from `bottom` up to `top`: fly under them."""
        y = bottom + 1.4
        while y - 1.4 < top:
            self.add("HangingSaw", (x, y, 0))
            y += 2.8
        return x + width("Saw")

    def fan(self, x, direction="up", strength=3.0, y=0.0, tall=False):
        rot = {"up": [0, 0, 0], "down": [0, 0, 180], "back": [0, 0, 90]}[direction]
        o = self.add("FanTall" if tall else "Fan", (x + width("Fan") / 2, y, 0), rotation=rot)
        if strength != 3.0:
            o["overrides"] = [{"type": "Fan", "strenght": strength}]
        return x + width("Fan")

    def wall(self, x, kind="Crates", y=0.0):
        self.add(kind, (x + width(kind) / 2, y, 0))
        return x + width(kind)

    def teleport(self, x, y, to_x, to_y, size=2.5):
        exit_o = self.add("TeleporterExit", (to_x, to_y, 0))
        gate = self.add("Teleporter", (x, y, 0), scale=[size, size, size])
        gate["overrides"] = [{"type": "Teleporter", "target": f"#{self.name}/{exit_o['name']}"}]

    # output --------------------------------------------------------------------------------
    def ground(self):
        cuts = sorted(self.pits)
        segs, x0 = [], -40.0
        for a, b in cuts:
            segs.append((x0, a))
            x0 = b
        segs.append((x0, self.length - 9))
        out = []
        for i, (a, b) in enumerate(segs):
            if b - a < 0.5:
                continue
            w = b - a
            out.append({"name": f"Ground{i + 1}", "position": r3(((a + b) / 2, -1.5, 4)),
                        "components": [{"type": "BoxCollider", "size": r3((w, 3, 20))}],
                        "children": [mesh("box", "Grass", pos=(0, 1.35, 0), scale=(w, 0.3, 20), name="Turf"),
                                     mesh("box", "Dirt", pos=(0, -0.15, 0), scale=(w, 2.7, 20), name="Soil")]})
        return out

    def doc(self):
        info = {"name": "LevelInfo",
                "components": [{"type": "LevelInfo", "verticalLevel": self.vertical,
                                "endTarget": f"#{self.name}/LevelInfo/EndTarget"}],
                "children": [{"name": "EndTarget", "position": [self.length, 0, 0]}]}
        root = {"name": self.name, "children": [info] + self.ground() + self.objects}
        if self.rivals:
            root["components"] = [{"type": "LevelRivals"}]
        return {"objects": [root]}


# Where each section is flown: "high" ones under the balloon ceiling, "low" ones below something
# that hangs from above. Between the two the figure needs room to fall or climb.
def gap_step(d):
    """x from the lower column of a gap to the upper one: roomy in the early levels (a dive that
    comes late or a pop that misses still fits), 8 units in the hard ones."""
    return 8.0 + max(0.0, 3.6 - 0.4 * d)


HIGH = {"spikes", "pool", "lava", "tower", "fan_down", "teleport"}
LOW = {"hanging", "overhang", "gap", "fan_spikes"}


def hanging_bottom(top, d, vertical):
    """Lowest point of what hangs into the cruising line. Early on it reaches just under the
    cruising head, so a short sink gets under it; it hangs deeper as the levels go on, and the
    deeper it hangs the longer the fall under it takes (a player's press comes late, a pop can
    miss). Sinking under a saw column loses about fifteen units of height; high up there is no
    ground to end it, so a vertical level's saws reach less deep."""
    if vertical:
        return top + 3.0 - min(d * 0.08, 1.2)
    return top + 3.2 - min(d * 0.12, 2.4)


def section(lv, kind, x, vertical, difficulty):
    """Places one obstacle group at x; returns the x where it ends.

    The figure cruises under the balloon ceiling (hips near top + 2.8, top being 15 on straight
    levels and clampMinHeight on vertical ones). Ground hazards punish a dive; what hangs from
    above (saws, ceiling spikes, an overhang over water, the upper half of a gap, spikes over a
    fan) reaches into the cruising line, so a player who only ever adds balloons meets it: the
    way past is to pop balloons, sink under it and add a balloon again beyond it.
    """
    top = CLAMP_MIN_HEIGHT if vertical else 15.0
    floor = top - 15.0  # vertical levels are flown in the same band, higher up
    rng = lv.rng
    d = difficulty
    if kind == "spikes":
        end = lv.spikes(x, 1 + min(d // 5, 2), wide=d >= 8)
        lv.coins(x + 1, 10 + rng.uniform(0, 3), n=4)
        return end
    if kind in ("pool", "lava"):
        end = lv.pool(x, "Lava" if kind == "lava" else "Water")
        lv.coins(x + 3, 11, n=5)
        return end
    if kind == "saw":
        y = rng.uniform(5, 9) if not vertical else rng.uniform(22, 36)
        lv.saw(x + 1.4, y)
        lv.coins(x - 2, y + 5, n=3)
        return x + 3
    # A coin tugs hard at the limb that takes it, so no coins sit in the narrow ways past towers,
    # hanging saws and ceiling spikes, where the figure has no room to be pushed: they lead up to
    # the obstacle or reward getting past it.
    if kind == "tower":
        h = min(6 + d * 0.4, 11) if not vertical else min(26 + d, 37)
        end = lv.tower(x + 1.4, h)
        lv.coins(x - 14, h + 5, n=3, dx=2)
        return end
    if kind == "hanging":
        # The lowest saw reaches the cruising figure: sink under it. A fall under a saw loses
        # about fifteen units of height, so it cannot hang much lower.
        bottom = hanging_bottom(top, d, vertical)
        end = lv.hanging(x + 1.4, bottom, top + 12)
        lv.coins(end + 4, bottom - 3, n=3, dx=2)
        return end
    if kind == "ceiling":
        # Over the cruising figure's head: it pops the balloons of a figure at the top, no more.
        bottom = top + 4.5 + BALLOON_LIFT
        end = lv.ceiling(x, bottom, n=1 + min(d // 6, 1))
        lv.coins(end + 4, top - 1, n=4)
        return end
    if kind == "overhang":
        # A low passage: a short overhang reaching into the cruising line, water beyond it. The
        # glide under it ends over the water unless a balloon catches the figure in time.
        bottom = hanging_bottom(top, d, vertical)
        end = lv.ceiling(x, bottom, n=1, kind="SpikesCeilingShort")
        # room for the catch: the fall under the slab is steep
        end = lv.pool(end + 3.0)
        lv.coins(end + 3, top - 2, n=3, dx=2)
        return end
    if kind == "gap":
        # A saw column from the ground and one from above with a narrow way between them.
        # The way is flown in a fall, which drops about fifteen units under one saw column, so the
        # gap narrows from below: the lower column grows with the difficulty.
        hi = hanging_bottom(top, d, vertical)
        lo = floor + 4.0 + min(d * 0.3, 4.0) + rng.uniform(0.0, 1.0)
        # The lower column stands first: stay up over it, then sink under the upper one.
        if vertical:
            lv.column(x + 1.4, lo - 12.0, lo - 1.4)
        else:
            lv.tower(x + 1.4, lo - 1.4)
        lv.hanging(x + 1.4 + gap_step(d), hi, top + 12)
        return x + gap_step(d) + width("Saw")
    if kind == "fan_spikes":
        # Wind under ceiling spikes: balloons at the top are blown up into them. The way through
        # is a glide without balloons, caught again before the spikes beyond.
        fw = width("Fan")
        lv.fan(x, "up", tall=True, y=floor)
        lv.ceiling(x + fw / 2 - width("SpikesCeilingShort") / 2, top + 8.5 + BALLOON_LIFT, n=1, kind="SpikesCeilingShort")
        if vertical:
            return x + fw
        return lv.spikes(x + fw + 5.0, 1)
    if kind == "fan":
        end = lv.fan(x, "up", y=floor)
        lv.coins(x + 1, floor + 14, n=3, dx=2, arc=1)
        return end
    if kind == "fan_down":
        end = lv.fan(x, "down", strength=2.5, y=(top + 10))
        lv.spikes(x, 1)
        return max(end, x + width("Spikes"))
    if kind == "fan_back":
        end = lv.fan(x, "back", strength=2.0, y=top - 4)
        return end
    if kind == "wall":
        choice = ["Crates", "GlassWall", "Block"][d % 3]
        y = 0.0 if choice != "Block" else rng.uniform(8, 12)
        end = lv.wall(x, choice, y)
        if vertical:
            lv.wall(x, "GlassWall", 6.2)
        return end
    if kind == "teleport":
        # A shortcut at cruise height over a pond; flying past it is fine too.
        hop = 26.0
        gy = min(top, 15.0) - 1.0
        lv.teleport(x + 2, gy, x + 2 + hop, gy + 2)
        lv.pool(x + 4)
        lv.coins(x + hop + 5, gy + 1, n=4)
        return x + hop + 8
    if kind == "coins":
        lv.coins(x, rng.uniform(9, min(top, 16)), n=6)
        return x + 18
    raise ValueError(kind)


def lay_out(lv, plan, difficulty, step, p, mix, max_low=None):
    """The plan's sections in order, then a mix of the given kinds to the level's end; with
    max_low, the mix adds sections flown low only while the level holds fewer than that."""
    x = 9 * p
    order = list(plan)
    k = 0
    while x < lv.length - 6 * p:
        if k >= len(order):
            kind = lv.rng.choice(mix)
            if max_low is not None and kind in LOW and sum(1 for o in order if o in LOW) >= max_low:
                kind = lv.rng.choice([m for m in mix if m not in LOW])
            order.append(kind)
        kind = order[k]
        k += 1
        x = section(lv, kind, x, lv.vertical, difficulty)
        nxt = order[k] if k < len(order) else None
        x += step + switch_room(kind, nxt, p, difficulty)
    return order[:k]


# --- the levels --------------------------------------------------------------------------------

def tutorials(p):
    out = []
    # 1: taps lift and carry; coins show the way, nothing can hurt.
    lv = Level("Tuto_01", 30 * p, seed=1)
    lv.coins(6 * p, 10, n=6)
    lv.coins(14 * p, 13, n=6)
    lv.coins(22 * p, 9, n=6)
    out.append(("Tutorial", lv))
    # 2: spikes on the ground: keep the figure up.
    lv = Level("Tuto_02", 34 * p, seed=2)
    lv.coins(6 * p, 11, n=5)
    lv.spikes(9 * p, 2)
    lv.spikes(17 * p, 3)
    lv.coins(20 * p, 12, n=5)
    lv.spikes(26 * p, 2)
    out.append(("Tutorial", lv))
    # 3: water and a saw at mid height: pop to dip, tap to climb.
    lv = Level("Tuto_03", 38 * p, seed=3)
    lv.pool(8 * p)
    lv.coins(9 * p, 12, n=5)
    lv.saw(17 * p, 7)
    lv.coins(21 * p, 10, n=5)
    lv.pool(26 * p)
    lv.spikes(32 * p, 2)
    out.append(("Tutorial", lv))
    return out


# Each kind appears alone in the level that introduces it before later levels combine it. These
# levels are laid out by their plan alone: Level_06 (a step easier) and Level_10 were re-ordered
# where the full bot or the casual player could no longer get through.
NORMAL_DIFFICULTY = [1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 4, 5]
NORMAL_PLANS = [
    # n, plan, vertical, rivals
    (1, ["coins", "spikes", "hanging", "pool", "saw", "hanging", "spikes"], False, False),
    (2, ["spikes", "tower", "hanging", "coins", "pool", "hanging", "tower"], False, False),
    (3, ["spikes", "overhang", "coins", "tower", "hanging", "pool", "overhang"], False, True),
    (4, ["fan", "wall", "spikes", "fan_spikes", "hanging", "pool", "wall", "fan_spikes"], False, False),
    (5, ["tower", "hanging", "coins", "wall", "tower", "hanging"], True, False),
    (6, ["gap", "tower", "hanging", "spikes", "pool", "gap", "overhang", "gap"], False, False),
    (7, ["teleport", "lava", "fan_back", "hanging", "gap", "lava", "overhang"], False, True),
    (8, ["fan_down", "gap", "fan_spikes", "overhang", "hanging", "tower", "gap"], False, False),
    (9, ["gap", "tower", "hanging", "coins", "wall", "hanging"], True, False),
    (10, ["hanging", "gap", "tower", "overhang", "fan_spikes", "lava"], False, True),
    (11, ["gap", "overhang", "tower", "gap", "hanging", "fan_spikes", "spikes", "gap"], False, False),
    (12, ["gap", "hanging", "tower", "gap", "hanging", "gap"], True, False),
]
ALL_KINDS = ["spikes", "pool", "saw", "tower", "hanging", "overhang", "fan", "fan_spikes", "wall",
             "gap", "teleport", "lava", "fan_back", "fan_down", "coins"]
# Shown in the level that teaches it, left out of the random mixes: a backward gust puts a drop's
# timing out.
TAUGHT_ALONE = ("fan_back",)
# Vertical levels have no ground in view: their sections live in the band under the ceiling.
VERTICAL_KINDS = ["tower", "hanging", "gap", "wall", "coins", "saw"]


# Layouts whose random mix was redrawn: the first draw asked for a fall the figure cannot make.
LAYOUT_SEEDS = {
    "Hard_01": 750112, "Hard_02": 480200, "Hard_03": 408105, "Hard_05": 308308, "Hard_06": 308402,
    "Hard_07": 308502, "Hard_09": 9092, "Hard_11": 481102, "Hard_12": 5121, "Level_09": 1109,
    "Level_10": 1110, "Level_12": 5112, "Level_13": 1131, "Level_15": 301701, "Level_18": 401800,
    "Level_19": 1191, "Level_21": 402101, "Level_22": 402400, "Level_23": 402302, "Level_25": 12925,
    "Level_26": 302802, "Level_27": 1271, "Level_28": 1281234, "Level_29": 11073, "Level_31": 11147,
    "Level_32": 1321234, "Level_33": 303503, "Level_35": 135123, "Level_36": 403609,
    "Level_37": 1371234, "Level_38": 304006, "Level_39": 1391, "Level_40": 1401, "Level_20": 402001
}


# Difficulty of the normal levels after the ones that teach: it climbs one step every six
# levels, and every fifth level is a breather two steps easier.
def normal_difficulty(n):
    if n <= len(NORMAL_PLANS):
        return NORMAL_DIFFICULTY[n - 1]
    d = 4 + (n - 13) // 6
    return d - 2 if n % 5 == 0 else d


def most_low(d):
    """How many sections flown low (each a dive) a normal level's random mix may hold."""
    return 2 if d <= 4 else 3 if d <= 6 else 4


NORMAL_COUNT = 40
# Levels a little longer than the rule: Level_04 reaches its hanging saws, which the steady tapper,
# who never looks, does not get under.
LENGTH_EXTRA = {4: 3}
# Beyond the teaching plans: vertical levels and levels with rivals, spread over the cycle.
VERTICAL_LEVELS = {17, 23, 29, 35}
RIVAL_LEVELS = {14, 20, 26, 32, 38}


def normals(p):
    specs, known = [], []
    plans = {n: (plan, vertical, rivals) for n, plan, vertical, rivals in NORMAL_PLANS}
    for n in range(1, NORMAL_COUNT + 1):
        i = n - 1
        d = normal_difficulty(n)
        name = f"Level_{n:02d}"
        rng = random.Random(LAYOUT_SEEDS.get(name, 100 + n))
        if n in plans:
            plan, vertical, rivals = plans[n]
        else:
            vertical, rivals = n in VERTICAL_LEVELS, n in RIVAL_LEVELS
            # every level opens with something to sink under: a player who only adds balloons
            # does not get far
            plan = [rng.choice(["gap", "hanging"] if vertical else ["hanging", "overhang", "gap", "fan_spikes"])]
        length = (38 + min(2 * i, 26) + LENGTH_EXTRA.get(n, 0)) * p
        lv = Level(name, length, vertical=vertical, rivals=rivals, seed=LAYOUT_SEEDS.get(name, 100 + n))
        known += [k for k in plan if k not in known]
        step = max(5.0 - 0.05 * i, 3.6) * p  # obstacles come closer as the levels go on
        # the balloon-popping ceiling is taught on its own; in a mix a pop under it comes too late
        mix = [k for k in known if k in VERTICAL_KINDS] if vertical else [k for k in known if k not in TAUGHT_ALONE]
        lv.plan = lay_out(lv, plan, d, step, p, mix, None if n in plans else most_low(d))
        specs.append(("Normal", lv))
    return specs


HARD_COUNT = 12


def hards(p):
    specs = []
    for i in range(HARD_COUNT):
        n = i + 1
        length = (58 + 2 * i) * p
        vertical = n % 3 == 2
        rivals = n % 3 == 0
        lv = Level(f"Hard_{n:02d}", length, vertical=vertical, rivals=rivals, seed=LAYOUT_SEEDS.get(f"Hard_{n:02d}", 500 + n))
        mix = VERTICAL_KINDS if vertical else [k for k in ALL_KINDS if k not in TAUGHT_ALONE + ("coins",)]
        plan = ["gap", "hanging", "gap"] if vertical else ["gap", "overhang", "fan_spikes", "gap"]
        lv.plan = lay_out(lv, plan, 10 + i // 3, 3.4 * p, p, mix)
        specs.append(("Hard", lv))
    return specs


def switch_room(done, next_kind, p, d=10):
    """Extra run-up between a section flown high and one flown low, or back: the dive takes a
    free fall and the climb a balloon's first second."""
    if next_kind is None:
        return 0.0
    if done in LOW and next_kind in LOW:
        # a balloon cannot be popped in its first 1.5 s: the catch after one has to be poppable
        # before the next drop (in the early levels with a second to spare)
        return (3.0 + max(0.0, 1.2 - 0.12 * d)) * p
    if (done in HIGH and next_kind in LOW) or (done in LOW and next_kind in HIGH):
        return 1.5 * p
    return 0.0


# --- main scene ----------------------------------------------------------------------------------

def asset_or_none(path):
    return path if exists(path) else None


def scenery(max_x):
    """Distant hills, mountains, clouds, trees and fence posts: depth cues for the side view."""
    rng = random.Random(7)
    kids = [{"name": "ValleyFloor", "position": r3((max_x / 2, -3.2, 120)),
             "children": [mesh("box", "HillNear", scale=(max_x + 400, 0.4, 220), name="Mesh")]}]
    x = -120.0
    i = 0
    while x < max_x + 150:
        i += 1
        kids.append(mesh("sphere", "HillMid", pos=(x, -12, 70 + rng.uniform(-8, 8)),
                         scale=(rng.uniform(50, 80), rng.uniform(28, 40), 30), name=f"Hill{i}"))
        if i % 2 == 0:
            kids.append(mesh("sphere", "HillFar", pos=(x + 30, -18, 140), scale=(110, 55, 40), name=f"FarHill{i}"))
        if i % 3 == 0:
            mx = x + rng.uniform(-20, 20)
            kids.append(mesh("cone", "Mountain", pos=(mx, 22, 240), scale=(120, 90, 60), name=f"Mountain{i}"))
            kids.append(mesh("cone", "Snow", pos=(mx, 57, 239), scale=(34, 22, 17), name=f"Snow{i}"))
        x += rng.uniform(45, 70)
    x, i = -60.0, 0
    while x < max_x + 100:
        i += 1
        cy = rng.uniform(30, 46)
        cz = rng.uniform(30, 90)
        for j in range(3):
            kids.append(mesh("sphere", "Cloud", pos=(x + j * 3.2, cy + (1.2 if j == 1 else 0), cz),
                             scale=(6, 3.4, 4), name=f"Cloud{i}_{j}"))
        x += rng.uniform(35, 60)
    x, i = -30.0, 0
    while x < max_x + 60:
        i += 1
        tz = rng.uniform(16, 30)
        kids.append(mesh("cylinder", "Trunk", pos=(x, 1.5, tz), scale=(0.6, 3, 0.6), name=f"Trunk{i}"))
        kids.append(mesh("sphere", "Leaves", pos=(x, 4.2, tz), scale=(3.2, 3.6, 3.2), name=f"Tree{i}"))
        x += rng.uniform(14, 30)
    for k in range(int((max_x + 60) / 10)):
        kids.append(mesh("box", "Post", pos=(-20 + k * 10, 0.8, 12), scale=(0.3, 1.6, 0.3), name=f"Post{k}"))
    return {"name": "Scenery", "children": kids}


SHOP_ITEMS = [f"Shop/Items/{n}" for n in ("Base", "Sunny", "Mint", "Grape", "Cherry", "Ocean", "Ninja", "Royal")]


# Sound effects: a fresh source per play (the audio manager triggers them with multi-source).
SFX_VOLUMES = {"sfx_button": 0.55, "sfx_fanfare": 0.8, "sfx_firework": 0.6, "sfx_lose": 0.75,
               "sfx_buy": 0.7, "sfx_squeak": 0.6, "sfx_deflate": 0.65, "sfx_puncture": 0.75,
               "sfx_collect": 0.6}
# Interface controls that tick when clicked (untagged entry bound to their click).
CLICK_BUTTONS = ["Home/ShopButton", "Home/SettingsButton", "Shop/ShopBack", "Win/NextLevel",
                 "Win/HomeButton", "GameOver/Retry", "GameOver/HomeButton", "Pause/Panel/Resume",
                 "Hud/Play/PauseButton", "Settings/Panel/RateButton"]


def audio_files():
    def entry(tag, clips, layer="Sound", **extra):
        e = {"AudioTriggerTag": tag, "ClipToPlay": clips, "AudioLayer": layer,
             "PlayOnAwake": False, "DoLoop": False, "WaitForPrevSoundToFinish": False}
        e.update(extra)
        return e
    # Pops and squeaks pile up in a busy flight: the effects leave headroom under the music.
    files = [entry(tag, [tag], Volume=round(vol * 0.5, 3)) for tag, vol in SFX_VOLUMES.items()]
    files.append(entry("level-start", ["level-start"], Volume=0.6))
    # The loops fade in and out so the hand-over between menu and play is soft; a trigger while
    # the loop still plays leaves it running.
    for tag in ("music_menu", "music_level"):
        files.append(entry(tag, [tag], layer="Music", DoLoop=True, WaitForPrevSoundToFinish=True,
                           Volume=0.35, AudioFadeInDelay=1.2, AudioFadeOutDelay=0.8))
    files.append({"AudioTriggerTag": "", "ClipToPlay": ["sfx_button"], "AudioLayer": "Sound",
                  "PlayOnAwake": False, "DoLoop": False, "WaitForPrevSoundToFinish": False,
                  "Event": "PointerClick", "Volume": 0.35,
                  "BoundObjects": [f"#UI/Canvas/{b}" for b in CLICK_BUTTONS]})
    return files


def main_scene(pools, max_x):
    models = {k: asset_or_none(f"Models/{k}") for k in ("Player", "PlayerSD", "Rival")}
    vfx = {k: asset_or_none(f"Templates/Effects/{k}") for k in
           ("Confetti", "Explo", "BallonExplo", "Collect", "Hurt", "CoinTrail", "Wind")}
    colors = [c for c in (asset_or_none(f"Materials/Balloons/{n}") for n in
                          ("Red", "Blue", "Yellow", "Green", "Pink", "Orange", "Purple", "Cyan")) if c]
    balloon_mgr = {"type": "BallonManager",
                   "playerObj": models["Player"], "fakePlayerObj": models["Rival"],
                   "playerSDObj": models["PlayerSD"],
                   "startPosition": "#Flight/StartPosition", "listColor": colors,
                   "baseSpeed": 25.0, "distance": 1.0, "speed": SPEED,
                   "vfxConfetti": vfx["Confetti"], "vfxExplo": vfx["Explo"],
                   "vfxBallonExplo": vfx["BallonExplo"], "vfxCollect": vfx["Collect"],
                   "vfxHurt": vfx["Hurt"], "vfxCoinTrail": vfx["CoinTrail"], "vfxWind": vfx["Wind"],
                   "startPositionIA1": "#Flight/StartPositionIA1", "startPositionIA2": "#Flight/StartPositionIA2",
                   "textfakeIA1": "#Flight/RivalName1", "textfakeIA2": "#Flight/RivalName2"}
    level_mgr = {"type": "LevelManager",
                 "levelContain": "#Level/LevelContain",
                 "tutoPool": pools["Tutorial"], "levelPool": pools["Normal"], "hardPool": pools["Hard"],
                 "startPosItem": "#Level/StartPosItem",
                 "itemPool": [template_path(k) for k in ("StartPlatform", "StartPad", "StartPost")],
                 "endList": [template_path("DistanceEnd")],
                 "endObjectTarget": "#Level/EndObjectTarget", "endPosItem": "#Level/EndPosItem",
                 "activeFakePlayer": False, "useTest": False, "levelTest": [],
                 "clampMinHeight": CLAMP_MIN_HEIGHT, "clampMaxHeight": CLAMP_MAX_HEIGHT,
                 "cheatObj": "#Level/CheatPanel", "tutoObj": "#Flight/TutoHint", "timeBeforeStep2": 3.0,
                 "endDistanceCount": "#Flight/DistanceCount", "distanceChallengeDuration": 8.0}
    rival_label = lambda n, text: {
        "name": n, "active": False, "position": [0, 6, 0],
        "components": [{"type": "TextLabel3D", "text": text, "characterSize": 0.9, "color": "#ffffff"},
                       {"type": "FollowTransform", "offset": [0, 3.2, 0]}]}
    hint_look = lambda n, prim, m, pos, scale: mesh(prim, m, pos=pos, scale=scale, name=n)
    # Beside the first balloon, in the sky the player is asked to tap (the close view has no
    # room above it under the HUD).
    tuto_hint = {"name": "TutoHint", "active": False, "position": [8, 9, -2],
                 "components": [{"type": "FollowTransform", "offset": [4.2, -1.2 + BALLOON_LIFT, -1]},
                                {"type": "tutorialSpeed", "animSpeed": 1.0,
                                 "player": "#Flight/TutoHint/Player", "balloon": "#Flight/TutoHint/Balloon",
                                 "balloonExpl": "#Flight/TutoHint/BalloonExpl", "Cloud": "#Flight/TutoHint/Cloud",
                                 "hand": "#Flight/TutoHint/Hand"}],
                 "children": [
                     {"name": "Text", "position": [0, 2.2, 0],
                      "components": [{"type": "TextLabel3D", "text": "TAP!", "characterSize": 1.0,
                                      "color": "#ffffff"}]},
                     hint_look("Player", "capsule", "Hint", (-1.6, -1.2, 0), (0.5, 0.6, 0.5)),
                     hint_look("Balloon", "sphere", "Flag", (-1.6, 0.6, 0), (0.8, 0.95, 0.8)),
                     hint_look("BalloonExpl", "torus", "Flag", (-1.6, 0.6, 0), (0.0, 0.0, 0.0)),
                     hint_look("Cloud", "sphere", "Cloud", (1.4, 0.8, 0.5), (1.8, 1.0, 1.0)),
                     hint_look("Hand", "sphere", "Hint", (0.4, -0.6, 0), (0.5, 0.7, 0.3))]}
    objects = [
        {"name": "Managers", "children": [
            {"name": "LevelManager", "components": [level_mgr]},
            {"name": "BallonManager", "components": [balloon_mgr]},
            {"name": "ShopManager", "components": [{"type": "ShopManager", "listItem": SHOP_ITEMS}]},
            {"name": "AudioManager", "components": [{"type": "AudioManager", "audioController": "#Audio"}]},
            {"name": "GameManager", "components": [{"type": "GameManager", "audioController": "#Audio"}]},
            # Figures (layer 8) pass through balloons (layer 9).
            {"name": "Physics", "components": [{"type": "PhysicsSettings", "ignoreLayerPairs": [[8, 9]]}]},
        ]},
        # The camera keeps its offset to CameraAnchor (the start of the flight): the figure flies
        # left of the centre, so more of the level ahead is in view. Framed close (about 21.6
        # units of the flight plane top to bottom) so that the figure and its balloons
        # read on a phone; the zoom widens the view while the figure is low.
        # Tilted up a little: the figure cruises above the camera's height (15), and the room
        # above it (ceiling spikes, hanging saws) matters more than the ground below.
        {"name": "Main Camera", "tag": "MainCamera", "position": [2.7, 15, -28.2], "rotation": [-4, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 46, "farClipPlane": 600.0,
                         "skyTopColor": "#4f95ea", "skyBottomColor": "#cfe8ff"},
                        {"type": "FlightCamera", "movementSmooth": 15.0,
                         "lookAtTransform": "#Flight/CameraAnchor"},
                        {"type": "FlightCameraZoom", "maxFieldOfView": 64.0, "bottomMargin": 3.5,
                         "zoomSmooth": 3.0}]},
        {"name": "Directional Light", "rotation": [50, -30, 0],
         "components": [{"type": "Light", "color": "#fff4e0", "intensity": 1.1, "shadows": 1}]},
        {"name": "Environment",
         "components": [{"type": "RenderSettings", "ambientSkyColor": "#b8d4ff", "ambientGroundColor": "#6c7a5a",
                         "fog": True, "fogColor": "#d7ebff", "fogStart": 60.0, "fogEnd": 420.0}]},
        {"name": "Level", "children": [
            {"name": "LevelContain", "position": [0, 0, 0]},
            {"name": "StartPosItem", "position": [0, 0, 0]},
            {"name": "EndObjectTarget", "position": [300, 0, 0]},
            {"name": "EndPosItem", "position": [max_x * 0.6, 0, 0]},
            {"name": "CheatPanel", "active": False},
        ]},
        {"name": "Flight", "children": [
            {"name": "StartPosition", "position": [0, 2.5, 0]},
            {"name": "CameraAnchor", "position": [0, 10, 0]},
            {"name": "StartPositionIA1", "position": [-4, 2.5, 6]},
            {"name": "StartPositionIA2", "position": [-8, 2.5, 11]},
            rival_label("RivalName1", "Bloopy"),
            rival_label("RivalName2", "Puffin"),
            tuto_hint,
            {"name": "DistanceCount", "active": False, "position": [0, 0, 0]},
        ]},
        scenery(max_x),
        {"name": "Audio", "components": [{"type": "TandrelAudioController", "AudioFiles": audio_files()}]},
        # Every screen, the HUD and the screen manager (tools/gen_ui.py).
        {"name": "UI", "template": "UI/Screens"},
    ]
    # Leave out fields whose asset is missing rather than naming a file that is not there.
    for comp in (balloon_mgr,):
        for k in [k for k, v in comp.items() if v is None]:
            del comp[k]
    return {"objects": objects}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--pace", type=float, default=4.4, help="forward speed of the figure, units per second (about 4.4 with speed 0.3)")
    args = ap.parse_args()
    write_materials()
    pools = {"Tutorial": [], "Normal": [], "Hard": []}
    max_x = 0.0
    for folder, lv in tutorials(args.pace) + normals(args.pace) + hards(args.pace):
        rel = f"Levels/{folder}/{lv.name}"
        write_json(rel + ".json", lv.doc())
        pools[folder].append(rel)
        max_x = max(max_x, lv.length + 140)
    write_json("scenes/Main.json", main_scene(pools, max_x))
    print(f"{sum(len(v) for v in pools.values())} levels, main scene up to x {max_x:.0f}")


if __name__ == "__main__":
    main()
