#!/usr/bin/env python3
"""Writes the flight's figure models, templates, meshes and materials as JSON assets.

    python3 tools/gen_templates.py            (writes into assets/)

The output is committed; CI does not run this script. Figures face the camera (-z) and live in
the xy plane: every body is locked in z and turns only about z, which keeps the ragdoll readable
from the side camera and stable under the stiff balloon springs.
"""
import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# ---------------------------------------------------------------------------------------------
# writing


def write(path, doc, compact=False):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        if compact:
            json.dump(doc, f, separators=(",", ":"))
        else:
            json.dump(doc, f, indent=1)
        f.write("\n")


def r3(v):
    return [round(float(x), 4) for x in v]


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, layer=None, active=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale if isinstance(scale, (list, tuple)) else [scale] * 3)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def template(root):
    return {"objects": [root]}


def mr(primitive, material, shadows=True):
    c = {"type": "MeshRenderer", "material": material}
    if primitive.startswith("Models/"):
        c["mesh"] = primitive
    else:
        c["primitive"] = primitive
    if not shadows:
        c["castShadows"] = False
    return c


def vis(name, primitive, material, pos=(0, 0, 0), scale=1.0, rot=None, shadows=True, children=None):
    return obj(name, pos=pos, rot=rot, scale=scale, comps=[mr(primitive, material, shadows)], children=children)


def box_collider(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "size": r3(size), "center": r3(center)}
    if trigger:
        c["isTrigger"] = True
    return c


def sphere_collider(radius, center=(0, 0, 0), trigger=False):
    c = {"type": "SphereCollider", "radius": radius, "center": r3(center)}
    if trigger:
        c["isTrigger"] = True
    return c


def capsule_collider(radius, height, center=(0, 0, 0), direction=1):
    return {"type": "CapsuleCollider", "radius": radius, "height": height, "center": r3(center),
            "direction": direction}


PLANAR = ["FreezePositionZ", "FreezeRotationX", "FreezeRotationY"]


def particles(**fields):
    c = {"type": "ParticleSystem"}
    for k, v in fields.items():
        c[k] = v
    return c


def animator(states, default=None):
    c = {"type": "Animator", "states": states}
    if default:
        c["defaultState"] = default
    return c


def spin_state(name, axis, seconds, target=""):
    end = [0, 0, 0]
    end[axis] = 360
    return {"name": name, "loop": True, "tracks": [
        {"target": target, "property": "rotation",
         "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": seconds, "v": end}]}]}


# ---------------------------------------------------------------------------------------------
# materials


def material(path, color, smoothness=0.3, emission=None, transparent=False, unlit=False, receive=True):
    m = {"type": "Material", "color": color, "smoothness": smoothness}
    if emission:
        m["emission"] = emission
    if transparent:
        m["transparent"] = True
    if unlit:
        m["unlit"] = True
    if not receive:
        m["receiveShadows"] = False
    write("Materials/" + path, m)
    return "Materials/" + path


M = {}


def make_materials():
    # figure
    M["skin"] = material("Character/Skin", "#ffd5b8", 0.35)
    M["blush"] = material("Character/Blush", "#ff8fa8", 0.2)
    M["eye"] = material("Character/Eye", "#2a2438", 0.9)
    M["shine"] = material("Character/EyeShine", "#ffffff", 0.0, unlit=True)
    M["mouth"] = material("Character/Mouth", "#8a2f45", 0.5)
    M["hairBrown"] = material("Character/HairBrown", "#7a4a2a", 0.55)
    M["hairBlack"] = material("Character/HairBlack", "#2f2a35", 0.6)
    M["hairPink"] = material("Character/HairPink", "#ff7fbf", 0.55)
    M["shoeBlue"] = material("Character/ShoeBlue", "#3a4fa8", 0.5)
    M["shoeRed"] = material("Character/ShoeRed", "#d8344a", 0.5)
    M["sole"] = material("Character/Sole", "#f4f4f4", 0.2)
    M["belt"] = material("Character/Belt", "#3b3350", 0.4)
    M["gold"] = material("Character/Gold", "#ffc83a", 0.85, emission="#402a00")
    M["white"] = material("Character/White", "#ffffff", 0.3)
    M["brow"] = material("Character/Brow", "#2f2a35", 0.3)
    M["headband"] = material("Character/Headband", "#ffffff", 0.3)
    M["outfitBlue"] = material("Outfits/Base", "#2fa6ff", 0.45)
    M["outfitRed"] = material("Outfits/Rival", "#ff5a4e", 0.45)
    M["outfitGreen"] = material("Outfits/Mint", "#35d49a", 0.45)
    M["outfitPurple"] = material("Outfits/Grape", "#9b6bff", 0.45)
    M["outfitYellow"] = material("Outfits/Sunny", "#ffd23a", 0.45)
    # balloons: glossy rubber
    balloons = [("Red", "#ff3b4e"), ("Orange", "#ff8a1f"), ("Yellow", "#ffd21f"), ("Green", "#38d66a"),
                ("Blue", "#2f86ff"), ("Purple", "#a45cff"), ("Pink", "#ff6fcf"), ("Cyan", "#22d3e6")]
    M["balloons"] = [material("Balloons/" + n, c, 0.9) for n, c in balloons]
    M["balloonShine"] = material("Balloons/Shine", "#ffffffd8", 0.0, unlit=True, transparent=True)
    M["string"] = material("Balloons/String", "#6f7386", 0.1)
    # effects
    M["fxWhite"] = material("Effects/Particle", "#ffffff", 0.0, unlit=True, receive=False)
    M["fxGold"] = material("Effects/Gold", "#ffd34a", 0.0, unlit=True, receive=False)
    M["fxHurt"] = material("Effects/Hurt", "#ff4a4a", 0.0, unlit=True, receive=False)
    M["fxWind"] = material("Effects/Wind", "#ffffffa0", 0.0, unlit=True, transparent=True, receive=False)
    M["fxLava"] = material("Effects/Ember", "#ffb02e", 0.0, unlit=True, receive=False)
    M["fxPortal"] = material("Effects/Portal", "#e0a8ff", 0.0, unlit=True, receive=False)
    # level objects
    M["coin"] = material("Props/Coin", "#ffc21f", 0.9, emission="#4a3000")
    M["coinInner"] = material("Props/CoinInner", "#ffe27a", 0.8, emission="#3a2800")
    M["metal"] = material("Props/Metal", "#c9d3dd", 0.85)
    M["darkMetal"] = material("Props/DarkMetal", "#4a5160", 0.6)
    M["hazardYellow"] = material("Props/HazardYellow", "#ffd21f", 0.3)
    M["hazardBlack"] = material("Props/HazardBlack", "#2d2d38", 0.3)
    M["sawRed"] = material("Props/SawHub", "#e8384f", 0.6)
    M["water"] = material("Props/Water", "#2aa7ffc0", 0.95, transparent=True)
    M["waterTop"] = material("Props/WaterTop", "#8fdcffb0", 0.95, transparent=True)
    M["foam"] = material("Props/Foam", "#eefaff", 0.4)
    M["lava"] = material("Props/Lava", "#ff5a1f", 0.5, emission="#ff3a00")
    M["lavaTop"] = material("Props/LavaTop", "#ffb02e", 0.4, emission="#ff7a00")
    M["crust"] = material("Props/LavaCrust", "#6a2a1a", 0.2)
    M["wood"] = material("Props/Wood", "#d59350", 0.25)
    M["woodDark"] = material("Props/WoodDark", "#9a5f2c", 0.25)
    M["glass"] = material("Props/Glass", "#a8ecff80", 0.95, transparent=True)
    M["glassFrame"] = material("Props/GlassFrame", "#e8fbff", 0.6)
    M["brickA"] = material("Props/BrickA", "#e9603f", 0.2)
    M["brickB"] = material("Props/BrickB", "#f58b4c", 0.2)
    M["grass"] = material("Props/Grass", "#6fd66a", 0.15)
    M["dirt"] = material("Props/Dirt", "#b87a45", 0.1)
    M["portal"] = material("Props/Portal", "#b04dff", 0.7, emission="#5a1a90")
    M["portalInner"] = material("Props/PortalInner", "#d9a6ff70", 0.9, transparent=True, emission="#3a1060")
    M["exit"] = material("Props/PortalExit", "#2ee6a0", 0.7, emission="#0a6a40")
    M["exitInner"] = material("Props/PortalExitInner", "#9effd870", 0.9, transparent=True, emission="#0a4a30")
    M["line"] = material("Props/Line", "#e3b4ff", 0.0, unlit=True)
    M["fanBody"] = material("Props/FanBody", "#4fc3f7", 0.6)
    M["fanGrill"] = material("Props/FanGrill", "#eef3f7", 0.7)
    M["fanBlade"] = material("Props/FanBlade", "#ffffff", 0.5)
    M["flagRed"] = material("Props/FlagRed", "#ff4d6d", 0.3)
    M["flagChecker"] = material("Props/FlagWhite", "#ffffff", 0.3)
    M["pole"] = material("Props/Pole", "#f1f1f1", 0.6)
    M["pad"] = material("Props/Pad", "#5b6cff", 0.5)
    M["padRing"] = material("Props/PadRing", "#ffe14d", 0.5, emission="#403000")
    M["tiles"] = [material("Props/Tile%d" % i, c, 0.35) for i, c in enumerate(
        ["#4ade80", "#a3e635", "#facc15", "#fb923c", "#f87171", "#f472b6", "#c084fc", "#60a5fa"])]


# ---------------------------------------------------------------------------------------------
# meshes


def lathe(profile, segments, outward_hint=None):
    """profile: list of (radius, y) from top to bottom; radius 0 rows become single poles."""
    verts, tris = [], []
    rows = []
    for r, y in profile:
        if r < 1e-6:
            rows.append([len(verts)])
            verts.append((0.0, y, 0.0))
        else:
            row = []
            for j in range(segments):
                a = 2 * math.pi * j / segments
                row.append(len(verts))
                verts.append((r * math.cos(a), y, r * math.sin(a)))
            rows.append(row)
    for i in range(len(rows) - 1):
        a, b = rows[i], rows[i + 1]
        for j in range(segments):
            if len(a) == 1 and len(b) == 1:
                continue
            if len(a) == 1:
                tris.append((a[0], b[j], b[(j + 1) % segments]))
            elif len(b) == 1:
                tris.append((a[j], a[(j + 1) % segments], b[0]))
            else:
                tris.append((a[j], a[(j + 1) % segments], b[(j + 1) % segments]))
                tris.append((a[j], b[(j + 1) % segments], b[j]))
    return verts, orient(verts, tris, outward_hint)


def orient(verts, tris, outward_hint=None):
    """Counter-clockwise seen from outside: the face normal points away from the axis."""
    out = []
    for t in tris:
        p = [verts[i] for i in t]
        e1 = [p[1][k] - p[0][k] for k in range(3)]
        e2 = [p[2][k] - p[0][k] for k in range(3)]
        n = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
        if sum(x * x for x in n) < 1e-14:
            continue
        c = [sum(q[k] for q in p) / 3 for k in range(3)]
        hint = outward_hint(c) if outward_hint else None
        if hint is None:
            hint = [c[0], 0.0, c[2]]
            if hint[0] ** 2 + hint[2] ** 2 < 1e-8:
                hint = [0.0, c[1], 0.0]
        if sum(n[k] * hint[k] for k in range(3)) < 0:
            t = (t[0], t[2], t[1])
        out.append(t)
    return out


def mesh_doc(verts, tris, normals=None):
    d = {"type": "Mesh", "vertices": [r3(v) for v in verts], "triangles": [i for t in tris for i in t]}
    if normals:
        d["normals"] = [r3(n) for n in normals]
    return d


def balloon_profile(R, wrinkle=None):
    prof = []
    rings = 22
    for i in range(rings + 1):
        phi = math.pi * i / rings
        c = math.cos(phi)
        bottom = (1 - c) / 2  # 0 at the top, 1 at the bottom
        r = R * math.sin(phi) * (1.0 - 0.22 * bottom ** 2)
        y = R * (1.06 * c) - R * 0.12 * bottom ** 3
        prof.append((r, y))
    prof[-1] = (R * 0.07, prof[-1][1])
    yb = prof[-1][1]
    # the knot: a neck, a small bulb and a flared lip
    prof += [(R * 0.06, yb - R * 0.05), (R * 0.11, yb - R * 0.1), (R * 0.13, yb - R * 0.16),
             (R * 0.09, yb - R * 0.21), (R * 0.12, yb - R * 0.25), (0.0, yb - R * 0.27)]
    return prof


def make_meshes():
    R = 0.31  # radius at scale 1; balloons inflate to scale 2
    v, t = lathe(balloon_profile(R), 28)
    write("Models/Meshes/Balloon", mesh_doc(v, t), compact=True)

    # deflating variants: smaller, wrinkled, bent rubber
    for k, (lobes, bend, squash) in enumerate([(5, 0.5, 0.8), (6, -0.6, 0.7), (4, 0.3, 0.9)]):
        rnd = random.Random(100 + k)
        prof = balloon_profile(R * 0.72)
        verts, tris = lathe(prof, 24)
        out = []
        for (x, y, z) in verts:
            a = math.atan2(z, x)
            rr = math.hypot(x, z)
            w = 1.0 + 0.16 * math.sin(lobes * a + 1.3 * k) + 0.05 * rnd.uniform(-1, 1)
            rr *= w
            yy = y * squash
            xx = rr * math.cos(a) + bend * (yy / R) ** 2 * 0.25
            out.append((xx, yy, rr * math.sin(a)))
        tris = orient(out, tris, None)
        write("Models/Meshes/BalloonDeflate%d" % k, mesh_doc(out, tris), compact=True)

    # burst: torn rubber petals around the centre, two-sided
    rnd = random.Random(7)
    verts, tris, norms = [], [], []
    petals = 9
    for i in range(petals):
        a = 2 * math.pi * i / petals + rnd.uniform(-0.25, 0.25)
        length = R * rnd.uniform(1.0, 1.55)
        width = rnd.uniform(0.16, 0.3)
        base_r = R * 0.22
        tip = (math.cos(a) * length, math.sin(a) * length, rnd.uniform(-0.06, 0.06))
        b1 = (math.cos(a - width) * base_r, math.sin(a - width) * base_r, 0.0)
        b2 = (math.cos(a + width) * base_r, math.sin(a + width) * base_r, 0.0)
        mid = (math.cos(a + 0.08) * length * 0.55, math.sin(a + 0.08) * length * 0.55, 0.05)
        for side in (-1, 1):
            base = len(verts)
            for p in (b1, mid, tip, b2):
                verts.append(p)
                norms.append((0, 0, float(side)))
            quad = [(base, base + 1, base + 2), (base, base + 2, base + 3)]
            for q in quad:
                p0, p1, p2 = verts[q[0]], verts[q[1]], verts[q[2]]
                nz = (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p1[1] - p0[1]) * (p2[0] - p0[0])
                tris.append(q if nz * side > 0 else (q[0], q[2], q[1]))
    # a shredded ring in the middle
    ring_n = 14
    for i in range(ring_n):
        a0 = 2 * math.pi * i / ring_n
        a1 = 2 * math.pi * (i + 0.7) / ring_n
        r0, r1 = R * 0.18, R * 0.34
        quad_pts = [(math.cos(a0) * r0, math.sin(a0) * r0, 0.0), (math.cos(a0) * r1, math.sin(a0) * r1, 0.0),
                    (math.cos(a1) * r1, math.sin(a1) * r1, 0.0), (math.cos(a1) * r0, math.sin(a1) * r0, 0.0)]
        for side in (-1, 1):
            base = len(verts)
            for p in quad_pts:
                verts.append(p)
                norms.append((0, 0, float(side)))
            for q in [(base, base + 1, base + 2), (base, base + 2, base + 3)]:
                p0, p1, p2 = verts[q[0]], verts[q[1]], verts[q[2]]
                nz = (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p1[1] - p0[1]) * (p2[0] - p0[0])
                tris.append(q if nz * side > 0 else (q[0], q[2], q[1]))
    write("Models/Meshes/BalloonBurst", mesh_doc(verts, tris, norms), compact=True)

    # a smile: a tube along the lower arc of a circle, in the xy plane
    verts, tris, norms = [], [], []
    major, minor = 0.1, 0.02
    segs, sides = 14, 8
    a0, a1 = math.radians(200), math.radians(340)
    for i in range(segs + 1):
        a = a0 + (a1 - a0) * i / segs
        cx, cy = math.cos(a) * major, math.sin(a) * major + major * 0.55
        rx, ry = math.cos(a), math.sin(a)
        for j in range(sides):
            b = 2 * math.pi * j / sides
            n = (rx * math.cos(b), ry * math.cos(b), math.sin(b))
            verts.append((cx + n[0] * minor, cy + n[1] * minor, n[2] * minor))
            norms.append(n)
    for i in range(segs):
        for j in range(sides):
            a = i * sides + j
            b = i * sides + (j + 1) % sides
            c = (i + 1) * sides + (j + 1) % sides
            d = (i + 1) * sides + j
            tris += [(a, b, c), (a, c, d)]

    def tube_hint(c):
        # outward from the tube's centre line
        ang = math.atan2(c[1] - major * 0.55, c[0])
        return [c[0] - math.cos(ang) * major, c[1] - (math.sin(ang) * major + major * 0.55), c[2]]

    tris = orient(verts, tris, tube_hint)
    # round caps at both ends
    for end, a in ((0, a0), (segs, a1)):
        cx, cy = math.cos(a) * major, math.sin(a) * major + major * 0.55
        centre = len(verts)
        tangent = (-math.sin(a), math.cos(a), 0.0)
        sign = -1 if end == 0 else 1
        verts.append((cx, cy, 0.0))
        norms.append(tuple(sign * x for x in tangent))
        cap = []
        for j in range(sides):
            k = end * sides + j
            tri = (centre, k, end * sides + (j + 1) % sides)
            cap.append(tri)
        tris += orient(verts, cap, lambda c, s=sign, tg=tangent: [s * tg[0], s * tg[1], 0.0])
    write("Models/Meshes/Smile", mesh_doc(verts, tris, norms), compact=True)


# ---------------------------------------------------------------------------------------------
# figures


def joint(lo, hi, anchor=(0, 0, 0), swing=4.0):
    # Twist about z is the in-plane bend; the swings stay nearly shut because the bodies only
    # turn about z anyway.
    return {"type": "CharacterJoint", "connectedBody": None, "anchor": r3(anchor), "axis": [0, 0, 1],
            "swingAxis": [0, 1, 0], "lowTwistLimit": lo, "highTwistLimit": hi,
            "swing1Limit": swing, "swing2Limit": swing}


def body(name, pos, collider, mass, parent_ref, jnt, children, rot=None, drag=0.05, angular=0.6):
    comps = [{"type": "Rigidbody", "mass": mass, "drag": drag, "angularDrag": angular, "constraints": PLANAR},
             collider, {"type": "BodyPart"}]
    if jnt is not None:
        jnt = dict(jnt)
        jnt["connectedBody"] = parent_ref
        comps.append(jnt)
    return obj(name, pos=pos, rot=rot, layer=8, comps=comps, children=children)


class Look:
    def __init__(self, outfit, hair, shoe, style="tuft", brows=False, headband=False):
        self.outfit, self.hair, self.shoe = outfit, hair, shoe
        self.style, self.brows, self.headband = style, brows, headband


def face(head_r, cy, look, eye_scale=1.0, big_eyes=False):
    """Visual children of a head body whose sphere centre is at (0, cy, 0)."""
    def on_surface(x, y, inset=0.0):
        z2 = head_r ** 2 - x ** 2 - y ** 2
        return -math.sqrt(max(z2, 0.0)) + inset

    ex, ey = head_r * 0.36, head_r * 0.1
    ew, eh = head_r * 0.24 * eye_scale, head_r * 0.34 * eye_scale
    if big_eyes:
        ew, eh = ew * 1.2, eh * 1.15
    kids = [vis("HeadMesh", "sphere", M["skin"], (0, cy, 0), head_r * 2)]
    for side, nm in ((1, "L"), (-1, "R")):
        x = side * ex
        kids.append(vis("Eye" + nm, "sphere", M["eye"], (x, cy + ey, on_surface(x, ey, 0.012)), [ew, eh, head_r * 0.14]))
    for side, nm in ((1, "L"), (-1, "R")):
        x = side * ex + head_r * 0.06
        y = ey + eh * 0.22
        kids.append(vis("EyeShine" + nm, "sphere", M["shine"], (x, cy + y, on_surface(x, y, -0.012)),
                        [ew * 0.36, ew * 0.36, head_r * 0.05], shadows=False))
    my = -head_r * 0.3
    kids.append(vis("Mouth", "Models/Meshes/Smile", M["mouth"], (0, cy + my, on_surface(0, my, 0.004)),
                    head_r / 0.37 * (1.15 if big_eyes else 1.0)))
    for side, nm in ((1, "L"), (-1, "R")):
        x, y = side * head_r * 0.6, -head_r * 0.2
        kids.append(vis("Cheek" + nm, "sphere", M["blush"], (x, cy + y, on_surface(x, y, 0.02)),
                        [head_r * 0.3, head_r * 0.17, head_r * 0.08], shadows=False))
    # hair cap and a curl on top
    kids.append(vis("Hair", "sphere", look.hair, (0, cy + head_r * 0.32, head_r * 0.08),
                    [head_r * 2.08, head_r * 1.45, head_r * 2.04]))
    if look.style == "tuft":
        # a cowlick: two small swept locks on the crown
        kids.append(vis("Tuft", "cone", look.hair, (head_r * 0.12, cy + head_r * 1.02, 0.0),
                        [head_r * 0.32, head_r * 0.5, head_r * 0.32], rot=[0, 0, -28]))
        kids.append(vis("Tuft2", "cone", look.hair, (-head_r * 0.1, cy + head_r * 0.98, 0.02),
                        [head_r * 0.26, head_r * 0.38, head_r * 0.26], rot=[0, 0, 22]))
    elif look.style == "spikes":
        for i, a in enumerate((-35, 0, 35)):
            ar = math.radians(a)
            kids.append(vis("Spike%d" % i, "cone", look.hair,
                            (math.sin(ar) * head_r * 0.55, cy + head_r * (0.95 + 0.05 * (i == 1)), 0),
                            [head_r * 0.4, head_r * 0.55, head_r * 0.4], rot=[0, 0, -a]))
    elif look.style == "buns":
        for side, nm in ((1, "L"), (-1, "R")):
            kids.append(vis("Bun" + nm, "sphere", look.hair, (side * head_r * 0.78, cy + head_r * 0.72, 0.02),
                            head_r * 0.62))
    for side, nm in ((1, "L"), (-1, "R")):
        kids.append(vis("Ear" + nm, "sphere", M["skin"], (side * head_r * 0.97, cy - head_r * 0.02, 0.02),
                        [head_r * 0.22, head_r * 0.3, head_r * 0.2]))
    if look.brows:
        for side, nm in ((1, "L"), (-1, "R")):
            x, y = side * ex, ey + eh * 0.6
            kids.append(vis("Brow" + nm, "roundedbox", M["brow"], (x, cy + y, on_surface(x, y, -0.01)),
                            [head_r * 0.32, head_r * 0.07, head_r * 0.06], rot=[0, 0, -side * 16]))
    if look.headband:
        kids.append(vis("Headband", "cylinder", M["headband"], (0, cy + head_r * 0.5, 0),
                        [head_r * 1.82, head_r * 0.07, head_r * 1.82]))
    return kids


def blink_state(head_path, eye_scale):
    tracks = []
    for nm in ("L", "R"):
        sx, sy, sz = eye_scale
        keys = [{"t": 0.0, "v": [sx, sy, sz]}, {"t": 2.6, "v": [sx, sy, sz]},
                {"t": 2.7, "v": [sx * 1.1, sy * 0.12, sz]}, {"t": 2.82, "v": [sx, sy, sz]},
                {"t": 4.0, "v": [sx, sy, sz]}]
        tracks.append({"target": head_path + "/Eye" + nm, "property": "scale", "keys": keys})
    return {"name": "Idle", "loop": True, "tracks": tracks}


def arm_std(side, look, root):
    """ShoulderX: 0 sleeve, 1 upper arm body -> 0 elbow -> 0 hand body (forearm + hand)."""
    nm = "L" if side > 0 else "R"
    spine_ref = root + "/Rig/Armature/Hips/Spine"
    up_ref = spine_ref + "/Chest/UpperChest/Shoulder%s/UpperArm%s" % (nm, nm)
    tilt = 16 * side
    hand = body("Hand" + nm, (0, -0.28, 0), capsule_collider(0.07, 0.42, (0, 0.13, 0)), 0.8, "#" + up_ref,
                joint(-70, 70, anchor=(0, 0.28, 0)),
                [vis("ForearmMesh", "capsule", M["skin"], (0, 0.15, 0), [0.13, 0.16, 0.13]),
                 vis("HandMesh", "sphere", M["skin"], (0, -0.02, 0), [0.2, 0.21, 0.18]),
                 vis("Thumb", "sphere", M["skin"], (-side * 0.075, 0.03, -0.03), [0.08, 0.1, 0.08])])
    # the shoulder opens outward (and up) far, inward only a little; the limits bound the turn of
    # this body about +z, and turning the left arm (+x side) about +z swings it outward
    lo, hi = (-40, 170) if side > 0 else (-170, 40)
    upper = body("UpperArm" + nm, (side * 0.03, 0, 0), capsule_collider(0.08, 0.36, (0, -0.14, 0)), 0.5,
                 "#" + spine_ref, joint(lo, hi), [
                     obj("Forearm" + nm, pos=(0, -0.3, 0), children=[hand]),
                     vis("UpperArmMesh", "capsule", look.outfit, (0, -0.13, 0), [0.17, 0.17, 0.17])],
                 rot=[0, 0, tilt])
    return obj("Shoulder" + nm, pos=(side * 0.22, 0.02, 0), children=[
        vis("Sleeve", "sphere", look.outfit, (side * 0.02, -0.02, 0), [0.22, 0.2, 0.22]), upper])


def leg_std(side, look, root):
    """ThighX body -> 0 knee -> 0 ankle -> 0 foot body (shin + shoe); 1 thigh mesh."""
    nm = "L" if side > 0 else "R"
    hips_ref = root + "/Rig/Armature/Hips"
    thigh_ref = hips_ref + "/Thigh" + nm
    foot = body("Foot" + nm, (0, -0.02, 0), capsule_collider(0.08, 0.44, (0, 0.17, 0)), 1.1, "#" + thigh_ref,
                joint(-45, 45, anchor=(0, 0.34, 0)),
                [vis("ShinMesh", "capsule", M["skin"], (0, 0.18, 0), [0.14, 0.17, 0.14]),
                 vis("Shoe", "sphere", look.shoe, (side * 0.02, -0.04, -0.05), [0.24, 0.17, 0.32]),
                 vis("Sole", "roundedbox", M["sole"], (side * 0.02, -0.11, -0.05), [0.22, 0.05, 0.3])])
    lo, hi = (-25, 70) if side > 0 else (-70, 25)
    return body("Thigh" + nm, (side * 0.13, -0.1, 0), capsule_collider(0.1, 0.42, (0, -0.16, 0)), 1.0,
                "#" + hips_ref, joint(lo, hi), [
                    obj("Knee" + nm, pos=(0, -0.34, 0), children=[obj("Ankle" + nm, pos=(0, -0.3, 0), children=[foot])]),
                    vis("ThighMesh", "capsule", look.outfit, (0, -0.15, 0), [0.21, 0.2, 0.21])])


def standard_model(root, look, controller_extra=None, root_comps=None, marker="PlayerPos"):
    head_r = 0.37
    hips_path = root + "/Rig/Armature/Hips"
    spine_path = hips_path + "/Spine"
    head_path = spine_path + "/Chest/UpperChest/Neck/Head"
    head = body("Head", (0, 0.04, 0), sphere_collider(head_r * 0.96, (0, 0.33, 0)), 1.5, "#" + spine_path,
                joint(-32, 32), face(head_r, 0.33, look))
    upper_chest = obj("UpperChest", pos=(0, 0.14, 0), children=[
        arm_std(1, look, root), arm_std(-1, look, root),
        vis("TorsoMesh", "sphere", look.outfit, (0, -0.12, 0), [0.56, 0.64, 0.44]),
        vis("Collar", "torus", M["white"], (0, 0.14, 0), [0.36, 0.5, 0.28]),
        obj("Neck", pos=(0, 0.2, 0), children=[head]),
        vis("Badge", "cylinder", M["gold"], (0, -0.08, -0.215), [0.13, 0.012, 0.13], rot=[90, 0, 0])])
    spine = body("Spine", (0, 0.13, 0), capsule_collider(0.24, 0.6, (0, 0.21, 0)), 2.0, "#" + hips_path,
                 joint(-22, 22), [obj("Chest", pos=(0, 0.2, 0), children=[upper_chest])])
    hips = body("Hips", (0, 1.0, 0), box_collider((0.46, 0.26, 0.32)), 2.2, None, None, [
        vis("Shorts", "sphere", look.outfit, (0, -0.03, 0), [0.54, 0.36, 0.4]),
        vis("Waistband", "cylinder", M["belt"], (0, 0.1, 0), [0.5, 0.03, 0.38]),
        vis("Buckle", "roundedbox", M["gold"], (0, 0.1, -0.19), [0.11, 0.08, 0.04]),
        obj("SeatSocket", pos=(0, -0.1, 0.15)),
        obj("BackSocket", pos=(0, 0.3, 0.2)),
        obj("FrontSocket", pos=(0, 0.3, -0.2)),
        spine, leg_std(1, look, root), leg_std(-1, look, root)])
    skin_parts = ["#" + p for p in [
        hips_path + "/Shorts", spine_path + "/Chest/UpperChest/TorsoMesh",
        spine_path + "/Chest/UpperChest/ShoulderL/Sleeve", spine_path + "/Chest/UpperChest/ShoulderL/UpperArmL/UpperArmMesh",
        spine_path + "/Chest/UpperChest/ShoulderR/Sleeve", spine_path + "/Chest/UpperChest/ShoulderR/UpperArmR/UpperArmMesh",
        hips_path + "/ThighL/ThighMesh", hips_path + "/ThighR/ThighMesh"]]
    eye = [head_r * 0.24, head_r * 0.34, head_r * 0.14]
    controller = obj("Controller", comps=[
        {"type": "DragRigidbody", "dragger": "Templates/Balloon", "hips": "#" + hips_path},
        {"type": "CustomiseCharacter", "headParent": "#" + head_path, "skin": "#" + root + "/Rig/Controller",
         "mask": None},
        {"type": "CharacterSkin", "parts": skin_parts, "material": look.outfit}])
    rig = obj("Rig", comps=[animator([blink_state("Armature/Hips/Spine/Chest/UpperChest/Neck/Head", eye)])],
              children=[controller, obj("Accessories"), obj("PoseTargets"), obj("LookTarget"), obj("Props"),
                        obj("Armature", children=[hips])])
    marker_obj = obj(marker, pos=(0, 3.5, 0), comps=[
        {"type": "FollowTransform", "transformToFollow": "#" + hips_path, "offset": [0, 2.5, 0],
         "FollowXOnly": False}])
    return template(obj(root, comps=root_comps, children=[rig, marker_obj]))


def sd_model(root, look):
    """The alternative, big-headed figure: bone root at rig child 1, one body per limb."""
    head_r = 0.5
    hips_path = root + "/Rig/Armature/Hips"
    spine_path = hips_path + "/Spine"
    head_path = spine_path + "/Chest/Neck/HeadPivot/Head"

    def leg(side):
        nm = "L" if side > 0 else "R"
        lo, hi = (-20, 60) if side > 0 else (-60, 20)
        foot = body("Foot" + nm, (0, -0.02, 0), capsule_collider(0.1, 0.36, (0, 0.13, 0)), 1.1, "#" + hips_path,
                    joint(lo, hi, anchor=(0, 0.3, 0)),
                    [vis("LegMesh", "capsule", look.outfit, (0, 0.15, 0), [0.2, 0.16, 0.2]),
                     vis("Shoe", "sphere", look.shoe, (side * 0.02, -0.03, -0.05), [0.26, 0.18, 0.32]),
                     vis("Sole", "roundedbox", M["sole"], (side * 0.02, -0.1, -0.05), [0.24, 0.05, 0.3])])
        return obj("Leg" + nm, pos=(side * 0.12, -0.08, 0), children=[
            obj("Knee" + nm, pos=(0, -0.14, 0), children=[obj("Ankle" + nm, pos=(0, -0.14, 0), children=[foot])])])

    def arm(side):
        nm = "L" if side > 0 else "R"
        lo, hi = (-40, 170) if side > 0 else (-170, 40)
        a = math.radians(20)
        hand = body("Hand" + nm, (side * 0.28 * math.sin(a), -0.28 * math.cos(a), 0),
                    capsule_collider(0.08, 0.38, (0, 0.13, 0)), 1.1, "#" + spine_path,
                    joint(lo, hi, anchor=(0, 0.28, 0)),
                    [vis("ArmMesh", "capsule", look.outfit, (0, 0.17, 0), [0.17, 0.13, 0.17]),
                     vis("HandMesh", "sphere", M["skin"], (0, -0.01, 0), [0.2, 0.2, 0.18])],
                    rot=[0, 0, side * 20])
        return obj("Shoulder" + nm, pos=(side * 0.19, 0.0, 0), children=[hand])

    head = body("Head", (0, 0.02, 0), sphere_collider(head_r * 0.96, (0, 0.45, 0)), 1.8, "#" + spine_path,
                joint(-28, 28), face(head_r, 0.45, look, big_eyes=True))
    chest = obj("Chest", pos=(0, 0.2, 0), children=[
        obj("Neck", pos=(0, 0.05, 0), children=[obj("HeadPivot", children=[head])]),
        arm(1), arm(-1),
        vis("TorsoMesh", "sphere", look.outfit, (0, -0.1, 0), [0.48, 0.48, 0.4]),
        vis("Collar", "torus", M["white"], (0, 0.06, 0), [0.3, 0.5, 0.26])])
    spine = body("Spine", (0, 0.1, 0), capsule_collider(0.22, 0.44, (0, 0.12, 0)), 2.4, "#" + hips_path,
                 joint(-18, 18), [chest])
    hips = body("Hips", (0, 0.55, 0), box_collider((0.4, 0.22, 0.3)), 2.0, None, None, [
        leg(1), leg(-1), spine,
        vis("Shorts", "sphere", look.outfit, (0, -0.02, 0), [0.46, 0.32, 0.38]),
        vis("Waistband", "cylinder", M["belt"], (0, 0.08, 0), [0.44, 0.03, 0.36])])
    skin_parts = ["#" + p for p in [
        hips_path + "/Shorts", spine_path + "/Chest/TorsoMesh",
        spine_path + "/Chest/ShoulderL/HandL/ArmMesh", spine_path + "/Chest/ShoulderR/HandR/ArmMesh",
        hips_path + "/LegL/KneeL/AnkleL/FootL/LegMesh", hips_path + "/LegR/KneeR/AnkleR/FootR/LegMesh"]]
    eye = [head_r * 0.24 * 1.2, head_r * 0.34 * 1.15, head_r * 0.14]
    controller = obj("Controller", comps=[
        {"type": "DragRigidbody", "dragger": "Templates/Balloon", "hips": "#" + hips_path},
        {"type": "CustomiseCharacter", "headParent": "#" + head_path, "skin": "#" + root + "/Rig/Controller",
         "mask": None},
        {"type": "CharacterSkin", "parts": skin_parts, "material": look.outfit}])
    rig = obj("Rig", comps=[animator([blink_state("Armature/Hips/Spine/Chest/Neck/HeadPivot/Head", eye)])],
              children=[controller, obj("Armature", children=[hips])])
    marker = obj("PlayerPos", pos=(0, 3.05, 0), comps=[
        {"type": "FollowTransform", "transformToFollow": "#" + hips_path, "offset": [0, 2.5, 0],
         "FollowXOnly": False}])
    return template(obj(root, children=[rig, marker]))


def make_models():
    write("Models/Player", standard_model("Player", Look(M["outfitBlue"], M["hairBrown"], M["shoeBlue"], "tuft")))
    write("Models/PlayerSD", sd_model("PlayerSD", Look(M["outfitYellow"], M["hairPink"], M["shoeRed"], "buns")))
    write("Models/Rival", standard_model("Rival", Look(M["outfitRed"], M["hairBlack"], M["shoeRed"], "spikes",
                                                       brows=True, headband=True),
                                         root_comps=[{"type": "FakePlayer"}], marker="RivalPos"))
    # Outfit bodies in the skin-part order of the standard figures (the shop's items may point here).
    write("Models/Skins/Base", {"type": "SkinModel",
                                "primitives": ["sphere", "sphere", "sphere", "capsule", "sphere", "capsule",
                                               "capsule", "capsule"]})
    write("Models/Skins/BaseSD", {"type": "SkinModel",
                                  "primitives": ["sphere", "sphere", "capsule", "capsule", "capsule", "capsule"]})


# ---------------------------------------------------------------------------------------------
# balloon


def make_balloon():
    deflate_anim = lambda k: animator([{"name": "Deflate", "tracks": [
        {"target": "Skin", "property": "scale",
         "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.3, "v": [1.1, 0.9, 1.1], "ease": "OutQuad"},
                  {"t": 1.9, "v": [0.35, 0.3, 0.35], "ease": "InQuad"}]},
        {"target": "Skin", "property": "rotation",
         "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1.9, "v": [0, 0, (420 if k % 2 else -420)], "ease": "InSine"}]},
        {"target": "Skin", "property": "localPosition",
         "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.6, "v": [0.25 * (1 if k else -1), 0.35, 0]},
                  {"t": 1.2, "v": [-0.2 * (1 if k else -1), 0.7, 0]}, {"t": 1.9, "v": [0.1, 1.1, 0]}]}]}])
    # The balloon floats LIFT units above the point its root is steered to (the body inflates to
    # scale 2, so its children sit at half that), with a stiff tail down to the string: the figure
    # hangs clear below its balloons instead of behind them.
    lift = 1.5
    o = lift / 2
    knot = o - 1.45 * 0.31  # the knot's bottom, in the body's frame
    body_obj = obj("Body", layer=9, comps=[
        {"type": "BallonCollider", "linkedBallon": "#Balloon"},
        sphere_collider(0.3, (0, o, 0)),
        {"type": "Rigidbody", "mass": 0.2, "useGravity": False, "drag": 0.0, "angularDrag": 0.05,
         "constraints": ["FreezePositionZ", "FreezeRotation"]}],
        children=[vis("Skin", "Models/Meshes/Balloon", M["balloons"][0], (0, o, 0)),
                  vis("Shine", "sphere", M["balloonShine"], (-0.12, o + 0.13, -0.262), [0.07, 0.13, 0.03],
                      rot=[0, 0, 32], shadows=False),
                  vis("Sparkle", "sphere", M["balloonShine"], (-0.175, o + 0.02, -0.24), [0.035, 0.035, 0.02],
                      shadows=False),
                  vis("Tail", "cylinder", M["string"], (0, knot / 2 + 0.01, 0), [0.018, knot / 2 + 0.01, 0.018],
                      shadows=False)])
    pop = obj("Pop", pos=(0, lift, 0), active=False,
              comps=[mr("Models/Meshes/BalloonBurst", M["balloons"][0], False),
                     animator([{"name": "Burst", "tracks": [
                         {"target": "", "property": "rotation",
                          "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.25, "v": [0, 0, 35]}]}]}])])
    deflates = [obj("Deflate%d" % k, pos=(0, lift, 0), active=False, comps=[deflate_anim(k)], children=[
        vis("Skin", "Models/Meshes/BalloonDeflate%d" % k, M["balloons"][0], shadows=False)]) for k in range(3)]
    root = obj("Balloon", comps=[
        {"type": "Ballon", "time": 1.0, "distance": 2.0, "staticBalloon": False,
         "collider": "#Balloon/Body", "assetBallon": "#Balloon/Body/Skin", "assetBallonPop": "#Balloon/Pop",
         "assetBallonFart": ["#Balloon/Deflate%d/Skin" % k for k in range(3)], "rigidAsset": "#Balloon/Body"},
        {"type": "Rigidbody", "mass": 1.0, "isKinematic": True, "useGravity": False},
        {"type": "SpringJoint", "spring": 10000.0, "damper": 10000.0, "minDistance": 0.0, "maxDistance": 0.0},
        # The string reads against the pale sky and the white peaks alike: a grey line on a dark
        # outline.
        {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 0]], "useWorldSpace": True,
         "startWidth": 0.055, "endWidth": 0.05, "startColor": "#8a8ea0", "endColor": "#7a7e90",
         "outlineWidth": 0.12, "outlineColor": "#1e2238"}],
        children=[body_obj, pop] + deflates)
    write("Templates/Balloon", template(root))


# ---------------------------------------------------------------------------------------------
# effects (each root carries the particle system the manager starts)


def make_effects():
    confetti_colors = ["#ff3b4e", "#ffd21f", "#38d66a", "#2f86ff", "#ff6fcf", "#a45cff", "#ff8a1f"]
    fx = {
        "Confetti": particles(duration=1.0, playOnAwake=True, startLifetime=[1.6, 2.6], startSpeed=[6, 13],
                              startSize=[0.18, 0.32], startRotation=[0, 360], angularVelocity=[-360, 360],
                              startColors=confetti_colors, gravityModifier=0.45, drag=1.2, rateOverTime=0,
                              bursts=[{"time": 0, "count": 70}], shape="Sphere", shapeRadius=0.3,
                              roundParticles=False, material=M["fxWhite"],
                              colorOverLifetimeStart="#ffffffff", colorOverLifetimeEnd="#ffffff00"),
        "Explo": particles(duration=0.4, startLifetime=[0.25, 0.4], startSpeed=[4, 8], startSize=[0.25, 0.45],
                           rateOverTime=0, bursts=[{"time": 0, "count": 14}], shape="Sphere", shapeRadius=0.1,
                           drag=3.0, sizeOverLifetime=[1.0, 0.1], material=M["fxWhite"],
                           colorOverLifetimeStart="#ffffffff", colorOverLifetimeEnd="#ffffff00"),
        "BallonExplo": particles(duration=0.6, startLifetime=[0.5, 0.9], startSpeed=[3, 7], startSize=[0.12, 0.26],
                                 startRotation=[0, 360], angularVelocity=[-540, 540], gravityModifier=0.7,
                                 drag=1.5, rateOverTime=0, bursts=[{"time": 0, "count": 22}], shape="Sphere",
                                 shapeRadius=0.35, roundParticles=False, sizeOverLifetime=[1.0, 0.4],
                                 material=M["balloons"][0]),
        "Collect": particles(duration=0.5, startLifetime=[0.35, 0.6], startSpeed=[2.5, 5], startSize=[0.15, 0.3],
                             startColors=["#ffe14d", "#fff3a8", "#ffc21f"], drag=2.5, rateOverTime=0,
                             bursts=[{"time": 0, "count": 18}], shape="Sphere", shapeRadius=0.2,
                             sizeOverLifetime=[1.0, 0.0], material=M["fxGold"]),
        "Hurt": particles(duration=0.5, startLifetime=[0.3, 0.55], startSpeed=[4, 9], startSize=[0.2, 0.4],
                          startColors=["#ff4a4a", "#ffffff", "#ffb02e"], startRotation=[0, 90], drag=3.0,
                          rateOverTime=0, bursts=[{"time": 0, "count": 24}], shape="Sphere", shapeRadius=0.15,
                          roundParticles=False, sizeOverLifetime=[1.0, 0.2], material=M["fxHurt"]),
        "Wind": particles(duration=2.0, looping=False, startLifetime=[0.8, 1.4], startSpeed=[16, 24],
                          startSize=[0.1, 0.22], rateOverTime=45, shape="Cone", shapeAngle=4, shapeRadius=7,
                          sizeOverLifetime=[1.0, 0.6], material=M["fxWind"],
                          colorOverLifetimeStart="#ffffffff", colorOverLifetimeEnd="#ffffff00"),
    }
    rot = {"Wind": [0, 90, 0]}  # particles leave along the object's forward: +x for the gust
    for name, ps in fx.items():
        write("Templates/Effects/" + name, template(obj("Vfx" + name, rot=rot.get(name), comps=[ps])))
    # the coin that flies to the counter, with a sparkle trail
    trail = particles(duration=1.0, looping=True, startLifetime=[0.25, 0.45], startSpeed=[0.2, 0.8],
                      startSize=[0.12, 0.22], startColors=["#ffe14d", "#fff6c0"], rateOverTime=45,
                      shape="Sphere", shapeRadius=0.15, sizeOverLifetime=[1.0, 0.0], material=M["fxGold"])
    write("Templates/Effects/CoinTrail", template(obj("VfxCoinTrail", comps=[trail], children=[
        coin_visual(0.4)])))


def coin_visual(radius, spin=False):
    kids = [vis("Face", "cylinder", M["coin"], (0, 0, 0), [radius * 2, 0.05, radius * 2], rot=[90, 0, 0]),
            vis("Inner", "cylinder", M["coinInner"], (0, 0, 0), [radius * 1.3, 0.065, radius * 1.3], rot=[90, 0, 0]),
            vis("Star", "roundedbox", M["coin"], (0, 0, 0), [radius * 0.32, radius * 0.8, 0.14], rot=[0, 0, 0])]
    comps = [animator([spin_state("Spin", 1, 1.6)])] if spin else None
    return obj("Coin", comps=comps, children=kids)


# ---------------------------------------------------------------------------------------------
# level objects


def make_coin():
    write("Templates/Coin", template(obj("Coin", tag="Coin", comps=[sphere_collider(0.5, trigger=True)],
                                         children=[coin_visual(0.42, spin=True)])))


def hazard_stripes(width, depth, y, height):
    kids = []
    n = max(2, int(round(width / 0.5)))
    w = width / n
    for i in range(n):
        kids.append(vis("Stripe%d" % i, "box", M["hazardYellow"] if i % 2 == 0 else M["hazardBlack"],
                        (-width / 2 + w * (i + 0.5), y, -depth / 2 - 0.01), [w, height, 0.04]))
    return kids


def spikes(name, width, ceiling=False):
    depth = 3.0
    n = int(round(width / 0.5))
    kids = [vis("Base", "box", M["darkMetal"], (0, 0.15, 0), [width, 0.3, depth])]
    kids += hazard_stripes(width, depth, 0.15, 0.3)
    row = []
    for i in range(n):
        x = -width / 2 + 0.25 + i * 0.5
        row.append(vis("Front%d" % i, "cone", M["metal"], (x, 0.7, -0.7), [0.44, 0.8, 0.44]))
        row.append(vis("Back%d" % i, "cone", M["metal"], (x + 0.25 if i < n - 1 else x, 0.7, 0.6), [0.44, 0.8, 0.44]))
    kids.append(obj("Spikes", children=row))
    root = obj(name, tag="Killzone", rot=[0, 0, 180] if ceiling else None,
               comps=[box_collider((width, 1.0, depth), (0, 0.5, 0))], children=kids)
    write("Templates/Hazards/" + name, template(root))


def saw_blade(spin_seconds, ring, hub, hub_size):
    """A steel disc with eighteen teeth, spinning in the flight plane."""
    teeth = []
    for i in range(18):
        a = 360.0 * i / 18
        ar = math.radians(a)
        teeth.append(vis("Tooth%d" % i, "cone", M["metal"], (math.cos(ar) * 1.3, math.sin(ar) * 1.3, 0),
                         [0.36, 0.42, 0.12], rot=[0, 0, a - 90]))
    return obj("Blade", comps=[animator([spin_state("Spin", 2, spin_seconds)])], children=[
        vis("Disc", "cylinder", M["metal"], (0, 0, 0), [2.6, 0.05, 2.6], rot=[90, 0, 0]),
        vis("Ring", "torus", ring, (0, 0, -0.03), [1.5, 1.0, 1.5], rot=[90, 0, 0]),
        vis("Hub", "cylinder", hub, (0, 0, -0.06), [hub_size, 0.08, hub_size], rot=[90, 0, 0]),
        obj("Teeth", children=teeth)])


def make_hazards():
    spikes("Spikes", 6.0)
    spikes("SpikesWide", 12.0)

    # a spinning saw blade (the kill zone is the round blade; the spin is only its look)
    blade = saw_blade(0.6, M["darkMetal"], M["sawRed"], 0.6)
    write("Templates/Hazards/Saw", template(obj("Saw", tag="Killzone", comps=[sphere_collider(1.4)], children=[
        blade, vis("Bolt", "sphere", M["darkMetal"], (0, 0, -0.1), [0.25, 0.25, 0.12])])))

    # pools: the surface is at y = 0
    def pool(name, width, fill, top, extra):
        bumps = []
        for i in range(int(width / 1.2)):
            x = -width / 2 + 0.6 + i * 1.2
            bumps.append(vis("Bump%d" % i, "sphere", top, (x, 0.0, -3.6), [1.1, 0.35, 0.6], shadows=False))
        waves = obj("Waves", comps=[animator([{"name": "Bob", "loop": True, "tracks": [
            {"target": "", "property": "localPosition",
             "keys": [{"t": 0, "v": [0, 0, 0], "ease": "InOutSine"}, {"t": 1.2, "v": [0.3, 0.12, 0], "ease": "InOutSine"},
                      {"t": 2.4, "v": [0, 0, 0]}]}]}])], children=bumps)
        kids = [vis("Pool", "box", fill, (0, -1.0, 0), [width, 2.0, 8.0], shadows=False),
                vis("Surface", "box", top, (0, -0.03, 0), [width, 0.06, 8.0], shadows=False),
                waves] + extra
        write("Templates/Hazards/" + name, template(obj(name, tag="Killzone",
                                                        comps=[box_collider((width, 2.0, 8.0), (0, -1.0, 0))],
                                                        children=kids)))

    pool("Water", 20.0, M["water"], M["waterTop"], [])
    bubbles = obj("Bubbles", rot=[-90, 0, 0], comps=[particles(
        duration=2.0, looping=True, startLifetime=[0.6, 1.2], startSpeed=[1.5, 3.5], startSize=[0.15, 0.35],
        startColors=["#ffb02e", "#ff6a1f", "#ffe14d"], gravityModifier=0.25, rateOverTime=14, shape="Cone",
        shapeAngle=20, shapeRadius=8, sizeOverLifetime=[1.0, 0.2], material=M["fxLava"])])
    rocks = [vis("Rock%d" % i, "sphere", M["crust"], (x, 0.02, z), [s, s * 0.35, s * 0.8])
             for i, (x, z, s) in enumerate([(-7, -1.5, 1.2), (-2.5, 1.8, 0.9), (3, -0.8, 1.4), (7.5, 1.0, 1.0)])]
    pool("Lava", 20.0, M["lava"], M["lavaTop"], [bubbles, obj("Crust", children=rocks)])


def make_fan(name="Fan", height=12.0, wind_width=3.2):
    blades = [vis("Blade%d" % i, "roundedbox", M["fanBlade"], (math.cos(math.radians(a)) * 0.42, 0,
                                                                math.sin(math.radians(a)) * 0.42),
                  [0.8, 0.05, 0.3], rot=[0, -a, 12]) for i, a in enumerate((0, 120, 240))]
    # the wind shows the whole column: a taller fan blows its particles faster
    reach = height / 12.0
    wind = particles(duration=1.0, looping=True, startLifetime=[0.9, 1.3], startSpeed=[7 * reach, 10 * reach],
                     startSize=[0.1, 0.2], rateOverTime=30, shape="Cone", shapeAngle=6, shapeRadius=1.2,
                     sizeOverLifetime=[0.6, 1.2], material=M["fxWind"],
                     colorOverLifetimeStart="#ffffffc0", colorOverLifetimeEnd="#ffffff00")
    root = obj(name, tag="Fan", comps=[
        box_collider((wind_width, height, 6.0), (0, height / 2 + 0.6, 0), trigger=True),
        {"type": "Fan", "strenght": 3.0, "directionOjb": "#%s/Direction" % name}], children=[
        obj("Housing", comps=[box_collider((2.4, 0.6, 2.4), (0, 0.3, 0))], children=[
            vis("Body", "cylinder", M["fanBody"], (0, 0.25, 0), [2.2, 0.25, 2.2]),
            vis("Rim", "torus", M["fanGrill"], (0, 0.52, 0), [2.3, 1.0, 2.3]),
            vis("Foot", "box", M["darkMetal"], (0, 0.03, 0), [2.4, 0.06, 2.4])]),
        obj("Blades", pos=(0, 0.55, 0), comps=[animator([spin_state("Spin", 1, 0.35)])], children=blades + [
            vis("Cap", "sphere", M["fanBody"], (0, 0.04, 0), [0.35, 0.2, 0.35])]),
        obj("Wind", pos=(0, 0.7, 0), rot=[-90, 0, 0], comps=[wind]),
        obj("Direction", pos=(0, -1.0, 0))])
    write("Templates/" + name, template(root))


def make_obstacles():
    def fragment(name, pos, scale, mat, detail):
        return obj(name, pos=pos, scale=scale, comps=[
            {"type": "Rigidbody", "mass": 0.5, "isKinematic": True, "constraints": PLANAR},
            box_collider((0.96, 0.96, 0.96)), mr("roundedbox", mat)], children=detail)

    crates, refs = [], []
    for i, (cx, cy) in enumerate([(-0.52, 0.5), (0.52, 0.5), (-0.52, 1.54), (0.52, 1.54), (0, 2.58)]):
        n = "Crate%d" % i
        refs.append("#Crates/" + n)
        crates.append(fragment(n, (cx, cy, 0), [1.0, 1.0, 1.0], M["wood"], [
            vis("Plank", "box", M["woodDark"], (0, 0, -0.5), [1.2, 0.14, 0.04], rot=[0, 0, 45]),
            vis("Rim", "box", M["woodDark"], (0, 0.44, -0.5), [1.0, 0.1, 0.04]),
            vis("RimB", "box", M["woodDark"], (0, -0.44, -0.5), [1.0, 0.1, 0.04])]))
    write("Templates/Obstacles/Crates", template(obj("Crates", comps=[
        box_collider((2.1, 3.1, 1.05), (0, 1.55, 0)), {"type": "LightObstacle", "listFrag": refs}],
        children=crates)))

    panes, refs = [], []
    for i in range(6):
        n = "Pane%d" % i
        refs.append("#GlassWall/" + n)
        panes.append(fragment(n, (0, 0.5 + i, 0), [0.8, 1.0, 3.0], M["glass"], [
            vis("Edge", "box", M["glassFrame"], (0, 0.47, 0), [1.04, 0.06, 1.02])]))
    write("Templates/Obstacles/GlassWall", template(obj("GlassWall", comps=[
        box_collider((0.85, 6.05, 3.05), (0, 3.0, 0)), {"type": "LightObstacle", "listFrag": refs}],
        children=panes)))

    # a floating block with no fragment list: it shrinks away after the touch
    write("Templates/Obstacles/Block", template(obj("Block", comps=[
        box_collider((2.0, 2.0, 2.0)), {"type": "LightObstacle", "listFrag": None}], children=[
        vis("Cube", "roundedbox", M["brickB"], (0, 0, 0), 2.0),
        vis("Face", "box", M["brickA"], (0, 0, -1.0), [1.4, 1.4, 0.04])])))


def portal_visual(ring, inner, swirl):
    kids = [vis("Ring", "torus", ring, (0, 0, 0), [2.4, 2.0, 2.4], rot=[90, 0, 0]),
            vis("Inner", "cylinder", inner, (0, 0, 0.02), [2.1, 0.02, 2.1], rot=[90, 0, 0], shadows=False)]
    if swirl:
        kids.append(obj("Swirl", comps=[particles(
            duration=1.0, looping=True, startLifetime=[0.5, 0.9], startSpeed=[-1.6, -0.8], startSize=[0.1, 0.2],
            rateOverTime=24, shape="Sphere", shapeRadius=1.1, material=M["fxPortal"],
            sizeOverLifetime=[1.0, 0.0])]))
    return kids


def make_teleporters():
    def portal(target):
        return obj("Portal", comps=[
            {"type": "Teleporter", "target": target}, sphere_collider(1.1, trigger=True),
            {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 0]], "useWorldSpace": True,
             "startWidth": 0.09, "endWidth": 0.05, "startColor": "#e3b4ff", "endColor": "#2ee6a0"}],
            children=portal_visual(M["portal"], M["portalInner"], True))

    def exit_obj(pos, scale):
        return obj("Exit", pos=pos, scale=scale, children=portal_visual(M["exit"], M["exitInner"], False))

    # entry and exit side by side under a neutral root: the gate shrinks itself when used, which
    # must not shrink the exit
    write("Templates/Teleporter", template(obj("Teleporter", children=[
        portal("#Teleporter/Exit"), exit_obj((18, 4, 0), 0.05)])))
    write("Templates/TeleporterUp", template(obj("TeleporterUp", children=[
        portal("#TeleporterUp/Exit"), exit_obj((10, 12, 0), 0.05)])))
    # separate parts for levels that place the exit themselves (override Teleporter.target)
    write("Templates/TeleporterPortal", template(portal(None) | {"name": "TeleporterPortal"}))
    write("Templates/TeleporterExit", template(exit_obj((0, 0, 0), 0.05) | {"name": "TeleporterExit"}))


def make_start_items():
    flag = [vis("Pole", "cylinder", M["pole"], (0, 2.0, 0), [0.12, 2.0, 0.12]),
            vis("Flag", "box", M["flagRed"], (0.55, 3.55, 0), [1.0, 0.65, 0.04]),
            vis("Knob", "sphere", M["gold"], (0, 4.05, 0), 0.22)]
    write("Templates/StartItems/StartPlatform", template(obj("StartPlatform", comps=[
        box_collider((4.0, 0.5, 3.0), (0, 0.25, 0))], children=[
        vis("Deck", "roundedbox", M["wood"], (0, 0.25, 0), [4.0, 0.5, 3.0]),
        vis("Trim", "box", M["woodDark"], (0, 0.44, -1.51), [4.0, 0.1, 0.04]),
        obj("Flag", pos=(1.6, 0.5, 0.9), children=flag),
        obj("Sign", pos=(0, 1.2, -1.6), comps=[{"type": "TextLabel3D", "text": "START", "characterSize": 0.7,
                                                 "color": "#ffffff"}])])))
    ring = [vis("Ring", "torus", M["padRing"], (0, 0.32, 0), [3.0, 1.0, 3.0])]
    arrows = [vis("Arrow%d" % i, "cone", M["padRing"], (0, 1.0 + i * 0.7, -1.4), [0.5, 0.45, 0.1], shadows=False)
              for i in range(3)]
    write("Templates/StartItems/StartPad", template(obj("StartPad", comps=[
        box_collider((3.2, 0.3, 3.2), (0, 0.15, 0))], children=[
        vis("Pad", "cylinder", M["pad"], (0, 0.15, 0), [3.2, 0.15, 3.2]), obj("Rings", children=ring),
        obj("Arrows", comps=[animator([{"name": "Pulse", "loop": True, "tracks": [
            {"target": "", "property": "localPosition",
             "keys": [{"t": 0, "v": [0, 0, 0], "ease": "InOutSine"}, {"t": 0.6, "v": [0, 0.3, 0], "ease": "InOutSine"},
                      {"t": 1.2, "v": [0, 0, 0]}]}]}])], children=arrows)])))
    bunch = []
    for i, (x, y, c) in enumerate([(-0.5, 3.2, 0), (0.1, 3.6, 2), (0.6, 3.1, 4), (0.0, 2.8, 6)]):
        bunch.append(vis("Deco%d" % i, "Models/Meshes/Balloon", M["balloons"][c], (x, y, 0.3), 1.6))
    write("Templates/StartItems/StartPost", template(obj("StartPost", comps=[
        box_collider((3.0, 0.4, 2.4), (0, 0.2, 0))], children=[
        vis("Stump", "cylinder", M["woodDark"], (0, 0.2, 0), [3.0, 0.2, 2.4]),
        vis("Post", "cylinder", M["pole"], (1.1, 1.4, 0.4), [0.1, 1.2, 0.1]),
        obj("Balloons", pos=(1.1, 0, 0.4), children=bunch)])))


# ---------------------------------------------------------------------------------------------
# the distance end: 0 wall, 1 wall trigger, 2 challenge trigger, 3 decor, 4 end triggers,
# 5 metre tiles, 6 ground


TILE_START, TILE_STEP, TILE_COUNT = 7.5, 5.0, 36


def make_end():
    bricks = []
    rows, cols = 16, 2
    for r in range(rows):
        for c in range(cols):
            bricks.append(obj("Brick%02d" % (r * cols + c), pos=(-0.55 + 1.1 * c, 0.5 + r * 1.0, 0),
                              scale=[1.06, 0.96, 3.0], comps=[
                                  {"type": "Rigidbody", "mass": 0.6, "isKinematic": True, "constraints": PLANAR},
                                  box_collider((1.0, 1.0, 1.0)),
                                  mr("roundedbox", M["brickA"] if (r + c) % 2 == 0 else M["brickB"])]))
    wall = obj("Wall", children=bricks)
    wall_trigger = obj("EndDistanceStart", tag="EndDistanceStart", pos=(-3.5, 0, 0),
                       comps=[box_collider((2.0, 60.0, 12.0), (0, 30.0, 0), trigger=True)])
    challenge = obj("EndDistanceStart2", tag="EndDistanceStart2", pos=(3.0, 0, 0),
                    comps=[box_collider((2.0, 60.0, 12.0), (0, 30.0, 0), trigger=True)])
    decor = obj("Decor", children=[
        vis("PostL", "cylinder", M["pole"], (3.0, 4.5, -3.0), [0.4, 4.5, 0.4]),
        vis("PostR", "cylinder", M["pole"], (3.0, 4.5, 3.0), [0.4, 4.5, 0.4]),
        vis("Banner", "roundedbox", M["flagRed"], (3.0, 9.2, -3.05), [5.2, 1.3, 0.2]),
        obj("BannerText", pos=(3.0, 9.2, -3.2), comps=[{"type": "TextLabel3D", "text": "BONUS", "characterSize": 1.0,
                                                         "color": "#ffffff"}])])
    last = TILE_START + TILE_STEP * TILE_COUNT
    spans = [("end", 3.5, 65.0), ("end2", 65.0, 125.0), ("end3", 125.0, last + 240.0)]
    zones = obj("EndZones", children=[
        obj(tag, tag=tag, pos=((a + b) / 2, 0, 0), comps=[box_collider((b - a, 3.6, 12.0), (0, 1.4, 0), trigger=True)])
        for tag, a, b in spans])
    tiles = []
    for i in range(TILE_COUNT):
        x = TILE_START + TILE_STEP * i
        metres = int(x - TILE_STEP / 2)  # the tile's near edge, from the end target
        tiles.append(obj("Tile%02d" % i, pos=(x, 0, 0), comps=[
            {"type": "MetterCount", "countDynamically": False, "bonus": 0}], children=[
            obj("Count", pos=(0, 1.5, -3.3), comps=[{"type": "TextLabel3D", "text": "%dm" % metres,
                                                     "characterSize": 1.1, "color": "#ffffff", "shadow": False}]),
            obj("CountShadow", pos=(0.07, 1.43, -3.26), comps=[{"type": "TextLabel3D", "text": "%dm" % metres,
                                                                "characterSize": 1.1, "color": "#00000080",
                                                                "shadow": False}]),
            vis("Floor", "box", M["tiles"][i % len(M["tiles"])], (0, 0.06, 0), [TILE_STEP - 0.12, 0.12, 6.0])]))
    tile_row = obj("Tiles", children=tiles)
    ground = obj("Ground", comps=[box_collider((last + 260.0, 2.0, 14.0), ((last + 260.0) / 2 - 10.0, -1.0, 0))],
                 children=[vis("Grass", "box", M["grass"], ((last + 260.0) / 2 - 10.0, -0.5, 0), [last + 260.0, 1.0, 14.0]),
                           vis("Dirt", "box", M["dirt"], ((last + 260.0) / 2 - 10.0, -1.5, -0.01),
                               [last + 260.0, 1.0, 14.02])])
    write("Templates/EndDistance", template(obj("EndDistance", children=[
        wall, wall_trigger, challenge, decor, zones, tile_row, ground])))


# ---------------------------------------------------------------------------------------------
# hazards that hang from above: each kind keeps a look of its own against the sky (ground spikes
# are steel on yellow and black, saws steel with a red hub, water blue, lava orange, fans light
# blue)


def make_high_hazards():
    M["rockPurple"] = material("Props/CeilingRock", "#5a3d6e", 0.25)
    M["stalactite"] = material("Props/Stalactite", "#e8437a", 0.55, emission="#3a0016")
    M["chain"] = material("Props/Chain", "#30343f", 0.7)
    M["sawOrange"] = material("Props/HangingSawHub", "#ff8a1f", 0.6, emission="#3a1a00")

    # ceiling spikes: a purple rock slab with long pink stalactites pointing down; the kill zone
    # is the slab and the points (the object is turned upside down, so the points go to -y)
    for name, width in (("SpikesCeiling", 6.0), ("SpikesCeilingShort", 3.0)):
        depth = 3.0
        kids = [vis("Slab", "roundedbox", M["rockPurple"], (0, 0.35, 0), [width + 0.3, 0.7, depth])]
        points = []
        for i in range(int(width / 0.75)):
            x = -width / 2 + 0.375 + i * 0.75
            tall = 1.2 if i % 2 == 0 else 0.9
            points.append(vis("Point%d" % i, "cone", M["stalactite"], (x, 0.7 + tall / 2, -0.6), [0.55, tall, 0.55]))
            points.append(vis("Back%d" % i, "cone", M["stalactite"], (x, 0.7 + 0.4, 0.7), [0.5, 0.8, 0.5]))
        kids.append(obj("Points", children=points))
        write("Templates/Hazards/" + name, template(obj(
            name, tag="Killzone", rot=[0, 0, 180],
            comps=[box_collider((width, 1.6, depth), (0, 0.8, 0))], children=kids)))

    # a saw hanging on a chain: orange hub, the chain runs up to whatever holds it
    blade = saw_blade(0.45, M["sawOrange"], M["sawOrange"], 0.7)
    links = [vis("Link%d" % i, "torus", M["chain"], (0, 1.5 + i * 0.45, 0.1), [0.3, 0.5, 0.3],
                 rot=[0, 90 * (i % 2), 0]) for i in range(3)]
    write("Templates/Hazards/HangingSaw", template(obj("HangingSaw", tag="Killzone", comps=[sphere_collider(1.4)],
                                                        children=[blade, obj("Chain", children=links)])))

    # a fan whose wind reaches the cruising line (it blows balloons up into what hangs above it)
    make_fan("FanTall", 24.0, wind_width=2.4)


def main():
    make_materials()
    make_meshes()
    make_models()
    make_balloon()
    make_effects()
    make_coin()
    make_hazards()
    make_fan()
    make_high_hazards()
    make_obstacles()
    make_teleporters()
    make_start_items()
    make_end()


if __name__ == "__main__":
    main()
