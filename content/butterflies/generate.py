#!/usr/bin/env python3
"""Writes the butterfly garden package (textures, meshes, shaders' materials, controllers, records,
templates and scene) into this folder.

A meadow seen at eye level through a perspective camera: a soft, defocused backdrop, a row of
flowers in the middle ground and a few tall ones in front, all swaying; butterflies in five palettes
drift in from the sides, land on the flower heads, rest with their wings slowly opening, and flee
sideways from a viewer. Run it after a change:
    python3 content/butterflies/generate.py
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from authoring import bled, colour, comp, key, linear, ref, write_json, write_png  # noqa: E402


def write(path, data):
    write_json(HERE, path, data)


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def smooth(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def rgba(c, a):
    return tuple(int(round(clamp(v) * 255)) for v in c) + (int(round(clamp(a) * 255)),)


# ---- wing patterns -------------------------------------------------------------------------------
# One texture per palette: u runs from the wing root (0) to its tip (1), the forewing in the upper
# half (v 0.5 … 1, its leading edge at the top), the hindwing in the lower half.

PALETTES = {
    # base, inner glow, border, spots, eye
    "Monarch": ((0.95, 0.52, 0.12), (1.0, 0.72, 0.3), (0.12, 0.08, 0.06), (0.98, 0.95, 0.88), (0.12, 0.08, 0.06)),
    "Azure": ((0.32, 0.62, 0.95), (0.62, 0.86, 1.0), (0.1, 0.12, 0.22), (0.92, 0.96, 1.0), (0.1, 0.12, 0.22)),
    "Lemon": ((0.98, 0.88, 0.35), (1.0, 0.97, 0.7), (0.35, 0.24, 0.1), (1.0, 0.7, 0.3), (0.85, 0.4, 0.12)),
    "Peacock": ((0.62, 0.16, 0.14), (0.85, 0.32, 0.2), (0.18, 0.1, 0.1), (0.95, 0.9, 0.75), (0.25, 0.45, 0.85)),
    "Lilac": ((0.78, 0.6, 0.92), (0.95, 0.85, 1.0), (0.3, 0.2, 0.4), (1.0, 0.98, 1.0), (0.98, 0.75, 0.4)),
}
WING_SIZE = 256


def polygon_distance(points, x, y):
    """Signed distance to a closed polygon: negative inside."""
    d = 1e9
    inside = False
    n = len(points)
    for k in range(n):
        ax, ay = points[k]
        bx, by = points[(k + 1) % n]
        ex, ey = bx - ax, by - ay
        t = clamp(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey))
        d = min(d, math.hypot(x - ax - ex * t, y - ay - ey * t))
        if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey or 1e-9):
            inside = not inside
    return -d if inside else d


# Outlines in (span from the root, chord with 1 at the leading edge), rounded by their radius.
def rounded(points, radius):
    # Pulled in toward the middle by the rounding, so the rounded outline keeps the drawn size.
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    k = 1 - radius * 1.6
    return [(cx + (x - cx) * k, cy + (y - cy) * k) for x, y in points], radius


FOREWING = rounded([(0.0, 0.7), (0.55, 0.93), (0.95, 0.97), (0.99, 0.82), (0.86, 0.4), (0.72, 0.12), (0.35, 0.18),
                    (0.04, 0.42)], 0.11)
HINDWING = rounded([(0.0, 0.95), (0.5, 0.98), (0.8, 0.78), (0.84, 0.48), (0.66, 0.15), (0.4, 0.02), (0.16, 0.1),
                    (0.02, 0.45)], 0.14)


def wing_pixel(palette, seed):
    base, glow, border, spot, eye = palette
    rng = random.Random(seed)
    apex_spots = [(rng.uniform(0.7, 0.88), rng.uniform(0.7, 0.86)) for _ in range(3)]

    def pixel(x, y):
        u = (x + 0.5) / WING_SIZE
        v = 1.0 - (y + 0.5) / WING_SIZE
        fore = v >= 0.5
        w = (v - 0.5) * 2 if fore else v * 2
        outline, radius = FOREWING if fore else HINDWING
        d = polygon_distance(outline, u, w) - radius
        if d > 0.01:
            return (0, 0, 0, 0)
        alpha = smooth(0.008, -0.008, d)
        inner = -d  # depth inside the outline
        c = mix(glow, base, smooth(0.05, 0.6, math.hypot(u, w - 0.6)))
        # Veins fan out from the root and fade toward the margin.
        angle = math.atan2(w - (0.55 if fore else 0.7), u + 0.04)
        vein = abs(math.sin(angle * (9 if fore else 7) + (0.0 if fore else 0.6)))
        c = mix(c, border, 0.6 * (1 - smooth(0.03, 0.12, vein)) * smooth(0.12, 0.3, u))
        # A dark margin with a row of pale dots in it.
        rim = 1 - smooth(0.035, 0.075, inner)
        c = mix(c, border, rim)
        along = math.atan2(w - 0.5, u) * 10
        dots = (1 - smooth(0.25, 0.45, abs(math.sin(along * 1.6)))) * (1 - smooth(0.006, 0.016, abs(inner - 0.035)))
        c = mix(c, spot, dots * 0.9)
        if fore:
            # A dark apex with bright spots.
            apex = smooth(0.62, 0.78, u + 0.35 * (w - 0.6))
            c = mix(c, border, apex * 0.9)
            for su, sw in apex_spots:
                c = mix(c, spot, 1 - smooth(0.014, 0.026, math.hypot(u - su, w - sw)))
        else:
            de = math.hypot(u - 0.5, (w - 0.45) * 1.1)
            c = mix(c, border, 1 - smooth(0.075, 0.09, de))
            c = mix(c, eye, 1 - smooth(0.055, 0.07, de))
            c = mix(c, spot, 1 - smooth(0.015, 0.027, math.hypot(u - 0.515, w - 0.47)))
        # The root is furry and dark.
        c = mix(c, mix(border, base, 0.35), 1 - smooth(0.02, 0.2, u))
        return rgba(c, alpha)

    return pixel


def body_pixel(x, y, n=64):
    # A slender fuzzy body seen from above (z along the texture's height), head at the top.
    u = (x + 0.5) / n - 0.5
    v = (y + 0.5) / n
    width = 0.1 + 0.07 * math.sin(math.pi * clamp(v * 1.05))
    d = abs(u) / width
    a = (1 - smooth(0.7, 1.0, d)) * smooth(0.0, 0.06, v) * smooth(0.0, 0.06, 1 - v)
    shade = 0.12 + 0.12 * (1 - d) + 0.05 * math.sin(v * 60)
    return rgba((shade * 1.2, shade, shade * 0.8), a)


# ---- flower heads --------------------------------------------------------------------------------

FLOWERS = {
    # petals (tip, root), centre, petal count, petal width
    "Daisy": (((0.99, 0.97, 0.92), (0.95, 0.9, 0.85)), (0.98, 0.75, 0.15), 16, 0.16),
    "Cosmos": (((0.98, 0.62, 0.78), (0.88, 0.35, 0.58)), (0.95, 0.8, 0.25), 8, 0.38),
    "Poppy": (((0.98, 0.45, 0.2), (0.9, 0.25, 0.12)), (0.22, 0.16, 0.12), 5, 0.62),
    "Aster": (((0.68, 0.6, 0.95), (0.5, 0.4, 0.85)), (0.98, 0.85, 0.3), 44, 0.24),
}
HEAD_SIZE = 192


GOLDEN_ANGLE = math.pi * (3 - math.sqrt(5))


def floret_depth(px, py, core, count=120):
    """0 at a floret's top, 1 in the gaps between florets."""
    spacing = core * math.sqrt(math.pi / count)
    nearest = float("inf")
    for k in range(count):
        rk = core * math.sqrt((k + 0.5) / count)
        ak = k * GOLDEN_ANGLE
        nearest = min(nearest, math.hypot(px - rk * math.cos(ak), py - rk * math.sin(ak)))
    return smooth(0.15 * spacing, 0.6 * spacing, nearest)


def flower_pixel(look):
    (tip, root), centre, count, width = look

    def pixel(x, y):
        px = (x + 0.5) / HEAD_SIZE * 2 - 1
        py = (y + 0.5) / HEAD_SIZE * 2 - 1
        r = math.hypot(px, py)
        a = math.atan2(py, px)
        # Petal outline: r < R(a), each petal a rounded lobe.
        phase = (a * count / (2 * math.pi)) % 1.0
        # Past a quarter turn the cosine would rise again: a sliver of a petal in each gap of the
        # narrow-petalled heads, too thin to draw but a pixel's whisker at 1080p.
        lobe = math.cos(min(abs(phase - 0.5) * math.pi * (0.5 / max(width, 0.05)), math.pi / 2))
        lobe = max(lobe, 0.0) ** 0.5
        outer = 0.55 + 0.42 * lobe
        alpha = smooth(outer, outer - 0.04, r)
        if alpha <= 0:
            return (0, 0, 0, 0)
        c = mix(root, tip, smooth(0.2, 0.9, r))
        # A fine crease along each petal, and the gaps between them a little darker.
        c = mix(c, mix(root, (0.3, 0.2, 0.2), 0.3), 0.25 * (1 - lobe) * smooth(0.25, 0.5, r))
        core = 0.24 if count > 6 else 0.18
        cw = 1 - smooth(core - 0.03, core, r)
        if cw > 0:
            # The disc: florets packed in the sunflower's spiral, each a small dome, the disc
            # itself a little darker toward its rim.
            florets = floret_depth(px, py, core)
            dark = (centre[0] * 0.62, centre[1] * 0.5, centre[2] * 0.4)
            disc = mix(centre, dark, 0.25 * smooth(0.0, core, r) + 0.55 * florets)
            c = mix(c, disc, cw)
        return rgba(c, alpha)

    return pixel


def leaf_pixel(x, y, n=64):
    u = (x + 0.5) / n
    v = (y + 0.5) / n
    half = 0.42 * math.sin(math.pi * clamp(v)) ** 0.8
    d = abs(u - 0.5)
    a = smooth(half, half - 0.03, d)
    c = mix((0.2, 0.42, 0.18), (0.42, 0.62, 0.28), v)
    c = mix(c, (0.55, 0.72, 0.38), 1 - smooth(0.0, 0.02, d))
    return rgba(c, a)


def stem_pixel(x, y, n=16):
    u = (x + 0.5) / n - 0.5
    a = smooth(0.5, 0.3, abs(u))
    c = mix((0.26, 0.46, 0.2), (0.38, 0.58, 0.28), 0.5 - u)
    return rgba(c, a)


TUFT_SIZE = 128


def tuft_pixel():
    """A tuft of grass blades fanning out of one clump, dark at the root, light or sun-gold at the tips,
    the clump's bottom fading into the ground."""
    rng = random.Random(11)
    blades = []
    for _ in range(14):
        x0 = 0.5 + rng.uniform(-0.14, 0.14)
        lean = rng.uniform(-0.55, 0.55) + (x0 - 0.5) * 2.5
        length = rng.uniform(0.5, 0.92)
        bend = rng.uniform(0.1, 0.3) * (1 if lean > 0 else -1)
        width = rng.uniform(0.022, 0.036)
        tip = mix((0.42, 0.62, 0.28), (0.7, 0.68, 0.36), rng.random() ** 2)
        points = []
        for k in range(9):
            t = k / 8
            points.append((length * (math.sin(lean) * t + bend * t * t), 0.04 + length * math.cos(lean) * t * (1 - 0.2 * t)))
        # Drawn in from the sides where it would reach past the texture's edge.
        reach = max(abs(px) for px, _ in points)
        room = min(x0, 1 - x0) - 0.07
        k = min(1.0, room / reach) if reach > 0 else 1.0
        blades.append(([(x0 + px * k, py) for px, py in points], width, tip))
    # The nearest blades are drawn last.
    blades.sort(key=lambda b: -abs(b[0][-1][0] - 0.5))
    pixel_size = 1.0 / TUFT_SIZE

    def pixel(x, y):
        u = (x + 0.5) / TUFT_SIZE
        v = 1.0 - (y + 0.5) / TUFT_SIZE
        # The clump the blades grow from, wide enough to hide the foot of the stem in front of it.
        root = (0.24, 0.42, 0.18)
        clump = 1 - smooth(0.75, 1.0, math.hypot((u - 0.5) / 0.2, (v - 0.07) / 0.075))
        c, a = root, clump
        for points, width, tip in blades:
            best, along = 1e9, 0.0
            for k in range(len(points) - 1):
                ax, ay = points[k]
                bx, by = points[k + 1]
                ex, ey = bx - ax, by - ay
                t = clamp(((u - ax) * ex + (v - ay) * ey) / (ex * ex + ey * ey))
                d = math.hypot(u - ax - ex * t, v - ay - ey * t)
                if d < best:
                    best, along = d, (k + t) / (len(points) - 1)
            half = width * (1 - along) ** 0.7 + pixel_size * 0.5
            cover = smooth(half + pixel_size, half - pixel_size, best)
            if cover <= 0:
                continue
            col = mix(root, tip, smooth(0.0, 0.85, along))
            # A lit edge on one side of the blade.
            col = mix(col, (0.6, 0.72, 0.4), 0.25 * smooth(0.3, 1.0, along) * (1 - smooth(0.0, half, best)))
            c = mix(c, col, cover)
            a = a + (1 - a) * cover
        if a <= 0:
            return (0, 0, 0, 0)
        a *= smooth(0.0, 0.1, v)
        return rgba(c, a)

    return pixel


# ---- meshes --------------------------------------------------------------------------------------


def quad(x0, x1, z0, z1, u0, u1, v0, v1, plane="xz"):
    if plane == "xz":
        pos = [x0, 0, z0, x1, 0, z0, x1, 0, z1, x0, 0, z1]
    else:  # xy, facing -z
        pos = [x0, z0, 0, x1, z0, 0, x1, z1, 0, x0, z1, 0]
    return {"positions": pos, "uvs": [u0, v0, u1, v0, u1, v1, u0, v1], "indices": [0, 1, 2, 0, 2, 3]}


SPAN = 0.42  # one wing, root to tip
MESHES = {
    # Left wings reach to -x, right wings to +x; forewings lean forward (+z), hindwings back.
    "WingForeLeft": quad(0, -SPAN, -0.05, 0.3, 0, 1, 0.5, 1.0),
    "WingForeRight": quad(0, SPAN, -0.05, 0.3, 0, 1, 0.5, 1.0),
    "WingHindLeft": quad(0, -SPAN * 0.78, -0.3, 0.02, 0, 1, 0.0, 0.5),
    "WingHindRight": quad(0, SPAN * 0.78, -0.3, 0.02, 0, 1, 0.0, 0.5),
    "BodyMesh": quad(-0.06, 0.06, -0.2, 0.16, 0, 1, 0, 1),
    "Quad": quad(-0.5, 0.5, -0.5, 0.5, 0, 1, 0, 1, plane="xy"),
    # A stalk of unit height standing on its foot.
    "Stalk": quad(-0.5, 0.5, 0, 1, 0, 1, 0, 1, plane="xy"),
}


def pivoted(mesh, pivot):
    """The mesh drawn where it is, its origin (where it sorts among the see-through parts) at pivot."""
    pos = mesh["positions"]
    moved = [round(v - pivot[k % 3], 5) for k, v in enumerate(pos)]
    return dict(mesh, positions=moved)


# The plants write depth, so whatever is drawn after them is hidden where a plant stands in front of
# it, pixel by pixel; among themselves they sort back to front by distance alone (one sorting order).
# The butterflies are drawn after every plant (the next order): one behind a nearer flower is hidden
# by it, one on a face or passing its tilted rim is cut where the face really is, and none changes
# places with a flower from one frame to the next.
PLANT_ORDER, BUTTERFLY_ORDER = 0, 1
# A stalk meets its head from behind: its top is set back along the camera's line of sight to the
# head (so nothing moves on screen) by more than the lower rim of the widest, most tilted face lies
# behind the head's centre. Its leaves sort a step further back, so the order their soft edges blend
# in (leaves, stalk, head) holds however the flower sways.
STALK_SETBACK, SORT_STEP = 0.45, 0.02
# A tuft sorts this far in front of its stem's foot, beyond the sway of the tallest head (2.5 degrees
# on 3.4 units), so it always covers the foot it stands on; it stands a hair in front of the stem,
# not in its plane, for the depth test.
TUFT_LEAD, TUFT_GAP = 0.3, 0.01
# A stalk of unit length hanging from its top.
MESHES["HangingStalk"] = quad(-0.5, 0.5, -1, 0, 0, 1, 0, 1, plane="xy")
# A tuft standing a little into the ground, and its mirror image.
for name, (u0, u1) in (("TuftQuad", (0, 1)), ("TuftQuadMirrored", (1, 0))):
    MESHES[name] = pivoted(quad(-0.5, 0.5, -0.1, 0.9, u0, u1, 0, 1, plane="xy"), (0, 0, TUFT_GAP - TUFT_LEAD))

# ---- records -------------------------------------------------------------------------------------

MOVEMENT = {
    "DragCoeff": 8.2, "MaxApproachAngle": 35, "VerticalOffset": 1.2, "VerticalOffsetDecay": 0.7,
    "RandomOffset": 0.12, "RandomOffsetDecay": 0.8,
    "FlapForce": 52, "MinFlapDepth": 0.55,
    # The down-stroke is quick, the wind-up slower and eased.
    "UpCurve": [key(0, 0, 0, 2.2), key(1, 1, 0.4, 0)],
    "DownCurve": [key(0, 0, 0, 1.8), key(1, 1, 0.6, 0)],
    "FlapUpDuration": 0.16, "FlapDownDuration": 0.08,
    "MaxFallSpeed": 0.55, "YDistanceForMaxFlapDepth": 1.0,
    "MinGlideWingPosition": 0.15, "MaxGlideWingPosition": 0.55, "GlideWingPositionRate": 4.0,
    "MaxGlideDuration": 0.45,
    "TiltAngularSpeed": 160, "TargetForwardSpeed": 1.5, "MaxForwardTilt": 38, "MaxBackwardTilt": 25,
    "TurnAngularSpeed": 240, "BankAngularSpeed": 160, "TurnAngleForMaxBank": 60, "MaxBankAngle": 30,
    "LandRadius": 1.1, "LandDuration": 0.9,
    "LandWingPositionCurve": [key(0, 0.2), key(0.35, 0.9), key(0.7, 0.5), key(1, 0.85)],
    "LandPositionCurve": [key(0, 0, 0, 0), key(1, 1, 0, 0)],
    "LandRotationCurve": [key(0, 0, 0, 2), key(1, 1, 0, 0)],
    # At rest the wings close up high and open slowly, now and then nearly flat.
    "MinIdleAnimateDuration": 0.9, "MaxIdleAnimateDuration": 2.2,
    "MinIdleWingPosition": 0.05, "MaxIdleWingPosition": 0.95,
    "MinIdleHoldDuration": 0.6, "MaxIdleHoldDuration": 3.0,
    "IdleWingPositionCurve": [key(0, 0, 0, 0), key(1, 1, 0, 0)],
    "MinStartleForce": 1.2, "MaxStartleForce": 2.0,
}
# Leaving: faster, steadier, straight for the arc.
LEAVE = dict(MOVEMENT, TargetForwardSpeed=3.2, MaxForwardTilt=45, FlapForce=54, MaxGlideDuration=0.3,
             TurnAngularSpeed=160, RandomOffset=0.03, VerticalOffset=0.4, MaxFallSpeed=0.35)

BEHAVIOR = {
    "SearchRadius": 6.0, "MinSearchDelay": 2.0, "MaxSearchDelay": 7.0,
    "MinSearchChangeInterval": 2.5, "MaxSearchChangeInterval": 5.0, "SearchArriveRadius": 0.6,
    "BacksideCollisionImpulse": 0.6, "MinRestDuration": 14.0, "MaxRestDuration": 40.0,
    "MinStartleDelay": 0.15, "MaxStartleDelay": 0.6, "LeaveArriveRadius": 1.0,
}

FLOWER_CONTROLLER_SWAY = 9.0  # degrees either side at full sway

# ---- materials -----------------------------------------------------------------------------------

SHADERS = {
    "Garden/Backdrop": ("shaders/garden.vert", "shaders/backdrop.frag"),
    "Garden/Cutout": ("shaders/garden.vert", "shaders/cutout.frag"),
    "Garden/Wing": ("shaders/garden.vert", "shaders/wing.frag"),
}


def cutout(texture, tint=(1, 1, 1, 1), soft=0.0):
    return {"shader": "Garden/Cutout", "parameters": {"_MainTex": {"texture": texture},
                                                       "_Color": {"color": list(tint)}, "_Soft": soft}}


def materials():
    out = {"GardenBackdrop": {"shader": "Garden/Backdrop", "parameters": {}},
           "ButterflyBody": cutout("BodyTexture")}
    for name in PALETTES:
        out[f"Wing{name}"] = {"shader": "Garden/Wing", "parameters": {"_MainTex": {"texture": f"Wing{name}Texture"}}}
    for name in FLOWERS:
        out[f"Head{name}"] = cutout(f"Head{name}Texture")
        out[f"Head{name}Far"] = cutout(f"Head{name}Texture", (0.92, 0.95, 0.95, 1), soft=1.0)
    out["Stem"] = cutout("StemTexture")
    out["StemFar"] = cutout("StemTexture", (0.9, 0.95, 0.92, 1), soft=1.0)
    out["Leaf"] = cutout("LeafTexture")
    out["LeafFront"] = cutout("LeafTexture", (0.55, 0.7, 0.5, 1), soft=3.0)
    out["Tuft"] = cutout("TuftTexture")
    out["TuftFar"] = cutout("TuftTexture", (0.9, 0.95, 0.92, 1), soft=1.0)
    return out


# ---- controllers ---------------------------------------------------------------------------------


def hold(path, prop, value):
    return {"path": path, "property": prop, "curve": [key(0, value)]}


def wing_pose(up_degrees):
    # Wings turn about the body's forward axis; a positive roll lowers the left side.
    return {"curves": [hold("Wings/Left", "rotation.z", -up_degrees), hold("Wings/Right", "rotation.z", up_degrees)]}


def lower_pose(sweep):
    # The hindwings swing back under the forewings as the wings rise.
    return {"curves": [hold("Wings/Left/Hind", "rotation.y", sweep), hold("Wings/Right/Hind", "rotation.y", -sweep),
                       hold("Wings/Left/Hind", "rotation.z", -sweep * 0.6),
                       hold("Wings/Right/Hind", "rotation.z", sweep * 0.6)]}


BUTTERFLY_CONTROLLER = {
    "parameters": [{"name": "wing", "type": "Float"}, {"name": "lower", "type": "Float"}],
    "defaultState": "Fly",
    "states": [{"name": "Fly", "clip": {"curves": []}, "blends": [
        {"parameter": "wing", "poses": [{"threshold": -1, "clip": wing_pose(-55)},
                                        {"threshold": 0, "clip": wing_pose(0)},
                                        {"threshold": 1, "clip": wing_pose(84)}]},
        {"parameter": "lower", "poses": [{"threshold": 0, "clip": lower_pose(0)},
                                         {"threshold": 1, "clip": lower_pose(16)}]}]}],
    "transitions": [],
}

FLOWER_CONTROLLER = {
    "parameters": [{"name": "sway", "type": "Float", "defaultFloat": 0.5}],
    "defaultState": "Sway",
    "states": [{"name": "Sway", "clip": {"curves": []}, "blends": [
        {"parameter": "sway", "poses": [
            {"threshold": 0, "clip": {"curves": [hold("Stem", "rotation.z", FLOWER_CONTROLLER_SWAY),
                                                 hold("Stem", "rotation.x", -2.5),
                                                 hold("Stem/Head", "rotation.z", 5)]}},
            {"threshold": 1, "clip": {"curves": [hold("Stem", "rotation.z", -FLOWER_CONTROLLER_SWAY),
                                                 hold("Stem", "rotation.x", 2.5),
                                                 hold("Stem/Head", "rotation.z", -5)]}}]}]}],
    "transitions": [],
}

# ---- templates -----------------------------------------------------------------------------------


def mesh_renderer(mesh, material, order=PLANT_ORDER):
    return {"type": "MeshRenderer", "fields": {"_mesh": {"asset": mesh}, "_material": {"asset": material},
                                               "_sortingOrder": order}}


def butterfly(name):
    root = name
    wings = [f"{root}/Wings/Left/Fore", f"{root}/Wings/Left/Hind", f"{root}/Wings/Right/Fore",
             f"{root}/Wings/Right/Hind"]
    return {
        "name": name,
        "transform": {"scale": 1.0},
        "components": [
            # Flight steps at 50 Hz and frames come at the TV's rate: drawn between its last two poses,
            # a butterfly moves the same distance every frame.
            comp("Rigidbody", _mass=1, _drag=2.4, _angularDrag=5, _constraints=16 | 32 | 64,
                 _interpolation="Interpolate"),
            comp("SphereCollider", _radius=0.07, _friction=0.2),
            {"type": "Animator", "fields": {"_controller": {"asset": "ButterflyController"}}},
            comp("ButterflyMovement", _rigidbody=ref(root, "Rigidbody"), _animator=ref(root, "Animator"),
                 _settings={"asset": "ButterflyFlight"}),
            comp("ButterflyBehavior", _movement=ref(root, "ButterflyMovement"), _settings={"asset": "ButterflyBehavior"},
                 _defaultMovementSettings={"asset": "ButterflyFlight"},
                 _leaveMovementSettings={"asset": "ButterflyLeave"},
                 _wingRenderer=ref(wings[0], "MeshRenderer"),
                 _otherWingRenderers=[ref(w, "MeshRenderer") for w in wings[1:]],
                 _wingMaterials=[{"asset": f"Wing{p}"} for p in PALETTES]),
        ],
        # Body and wings share the butterfly's origin, so they are drawn in the order they were made.
        "children": [
            {"name": "Body", "components": [mesh_renderer("BodyMesh", "ButterflyBody", BUTTERFLY_ORDER)]},
            {"name": "Wings", "children": [
                {"name": "Left", "children": [
                    {"name": "Fore", "components": [mesh_renderer("WingForeLeft", "WingMonarch", BUTTERFLY_ORDER)]},
                    {"name": "Hind", "components": [mesh_renderer("WingHindLeft", "WingMonarch", BUTTERFLY_ORDER)]}]},
                {"name": "Right", "children": [
                    {"name": "Fore", "components": [mesh_renderer("WingForeRight", "WingMonarch", BUTTERFLY_ORDER)]},
                    {"name": "Hind", "components": [mesh_renderer("WingHindRight", "WingMonarch", BUTTERFLY_ORDER)]}]}]},
        ],
    }


# ---- the garden ----------------------------------------------------------------------------------

CAMERA = (0.0, 1.1, -9.0)
FIELD_OF_VIEW = 36
# The radar's field spans this much of the world's x, centred on the view, at the flowers.
RADAR_WIDTH = 12.0
GROUND = -2.4


FLOWER_MESHES = {}  # each flower's leaves, filled in as the flowers are made


def flower(name, kind, x, z, height, size, rng, far=False, spots=1, leaves=2):
    path = "Flowers/" + name
    head_mat = f"Head{kind}Far" if far else f"Head{kind}"
    lean = rng.uniform(-6, 6)
    head_tilt = rng.uniform(-40, -28)  # the face turned up toward the sky and the camera
    spot_children = []
    for i in range(spots):
        # A butterfly sits on the face, its back to the camera, head toward the top of the face.
        off = (0, 0.03, 0) if spots == 1 else ((i - 0.5) * size * 0.5, 0.03, 0)
        spot_children.append({"name": f"Spot {i}", "transform": {"position": [off[0], 0.02, -0.03],
                                                                 "rotation": [-90 + 0, rng.uniform(-25, 25), 0]},
                              "components": [comp("LandingSpot", _disturbDuration=2.5)]})
    # The line of sight to the head at rest, in the flower's own frame (turned by its lean).
    a = math.radians(lean)
    head = (x - height * math.sin(a), GROUND + height * math.cos(a), z)
    sx, sy, sz = (head[k] - CAMERA[k] for k in range(3))
    n = math.sqrt(sx * sx + sy * sy + sz * sz)
    sight = [(sx * math.cos(a) + sy * math.sin(a)) / n, (-sx * math.sin(a) + sy * math.cos(a)) / n, sz / n]
    top = [sight[k] * STALK_SETBACK + (height if k == 1 else 0) for k in range(3)]
    length = math.sqrt(sum(v * v for v in top))
    up = [v / length for v in top]
    stalk_rotation = [round(math.degrees(math.atan2(up[2], up[1])), 4), 0, round(math.degrees(math.asin(-up[0])), 4)]
    # The leaves are one mesh of the flower's own.
    pivot = tuple(sight[k] * (STALK_SETBACK + SORT_STEP) + (height if k == 1 else 0) for k in range(3))
    leaves_mesh = {"positions": [], "uvs": [], "indices": []}
    for j in range(leaves):
        side = -1 if j == 0 else 1
        base = (side * 0.02, height * rng.uniform(0.2, 0.45), 0.01)
        turn = math.radians(side * -rng.uniform(35, 60))
        sx, sy = size * 0.5, size * 1.1
        first = len(leaves_mesh["positions"]) // 3
        for cx, cy in ((-0.5, 0), (0.5, 0), (0.5, 1), (-0.5, 1)):
            px, py = cx * sx, cy * sy
            leaves_mesh["positions"] += [round(base[0] + px * math.cos(turn) - py * math.sin(turn) - pivot[0], 5),
                                         round(base[1] + px * math.sin(turn) + py * math.cos(turn) - pivot[1], 5),
                                         round(base[2] - pivot[2], 5)]
        leaves_mesh["uvs"] += [0, 0, 1, 0, 1, 1, 0, 1]
        leaves_mesh["indices"] += [first + i for i in (0, 1, 2, 0, 2, 3)]
    leaves_name = "Leaves" + name.replace(" ", "")
    FLOWER_MESHES[leaves_name] = leaves_mesh
    # A tuft of grass where the stem meets the ground, upright whatever the flower's lean; its own
    # generator, so the flowers drawn from `rng` stay where they were.
    tuft_rng = random.Random("tuft " + name)
    tuft = {"name": "Tuft", "transform": {"position": [0, 0, -TUFT_LEAD], "rotation": [0, 0, round(-lean, 3)],
                                          "scale": [round(size * tuft_rng.uniform(0.7, 0.95), 3),
                                                    round(size * tuft_rng.uniform(0.5, 0.7), 3), 1]},
            "components": [mesh_renderer("TuftQuadMirrored" if tuft_rng.random() < 0.5 else "TuftQuad",
                                         "TuftFar" if far else "Tuft")]}
    return {
        "name": name,
        "transform": {"position": [x, GROUND, z], "rotation": [0, 0, lean]},
        "components": [
            {"type": "Animator", "fields": {"_controller": {"asset": "FlowerController"}}},
            comp("FlowerAnimator", _animator=ref(path, "Animator"), _frequencyChangeRate=0.25,
                 _amplitudeChangeRate=0.5, _minWindSwayFrequency=0.12, _maxWindSwayFrequency=0.4,
                 _minWindSwayAmplitude=0.12, _maxWindSwayAmplitude=0.4, _windSwayChangeTime=6,
                 _minImpulseSwayFrequency=0.9, _maxImpulseSwayFrequency=1.4, _minImpulseSwayAmplitude=0.75,
                 _maxImpulseSwayAmplitude=1.0, _impulseEnvelopeTime=3.5,
                 _impulseEnvelope=[key(0, 0, 0, 12), key(0.1, 1, 0, 0), key(1, 0, 0, 0)],
                 _t=round(rng.uniform(0, 6.28), 3)),
            comp("FlowerDisturbable", _animator=ref(path, "FlowerAnimator"), _disturbCooldown=3.0),
        ],
        "children": [{"name": "Stem", "children": [
            {"name": "Stalk", "transform": {"position": [round(v, 5) for v in top], "rotation": stalk_rotation,
                                            "scale": [0.045 if not far else 0.035, round(length, 5), 1]},
             "components": [mesh_renderer("HangingStalk", "StemFar" if far else "Stem")]},
            *([{"name": "Leaves", "transform": {"position": [round(v, 5) for v in pivot]},
                "components": [mesh_renderer(leaves_name, "Leaf")]}] if leaves else []),
            {"name": "Head", "transform": {"position": [0, height, 0], "rotation": [head_tilt, 0, 0]},
             "components": [], "children": [
                 {"name": "Face", "transform": {"scale": size},
                  "components": [mesh_renderer("Quad", head_mat)]},
                 *spot_children]},
        ]}, tuft],
    }


def garden_flowers():
    rng = random.Random(7)
    kinds = list(FLOWERS)
    out = []
    # The middle ground: a loose row across the view, heads at about eye height of the butterflies.
    n = 11
    for i in range(n):
        x = -6.2 + 12.4 * (i + rng.uniform(0.2, 0.8)) / n
        z = rng.uniform(0.5, 3.5)
        out.append(flower(f"Flower {i}", kinds[(i * 3 + 1) % len(kinds)], round(x, 3), round(z, 3),
                          round(rng.uniform(1.9, 3.4), 3), round(rng.uniform(0.65, 0.9), 3), rng,
                          far=z > 2.6, spots=1))
    # Further back, out of focus and without places to land: the meadow goes on.
    m = 16
    for i in range(m):
        x = -9.5 + 19 * (i + rng.uniform(0.1, 0.9)) / m
        z = rng.uniform(6.5, 10.0)
        out.append(flower(f"Far Flower {i}", kinds[(i * 5 + 2) % len(kinds)], round(x, 3), round(z, 3),
                          round(rng.uniform(1.6, 3.0), 3), round(rng.uniform(0.6, 0.85), 3), rng,
                          far=True, spots=0, leaves=1))
    # Three taller ones in front.
    for j, (x, z) in enumerate(((-4.6, -2.4), (0.9, -3.0), (4.4, -2.0))):
        out.append(flower(f"Front Flower {j}", kinds[j % len(kinds)], x, z, round(rng.uniform(2.1, 2.5), 3),
                          round(rng.uniform(0.75, 0.9), 3), rng, spots=1))
    # Soft grass blades close to the lens frame the bottom of the picture.
    blades = []
    for k in range(16):
        x = -6.5 + 13 * k / 15 + rng.uniform(-0.3, 0.3)
        blades.append({"name": f"Blade {k}",
                       "transform": {"position": [round(x, 3), GROUND - 0.4, round(rng.uniform(-5.2, -4.2), 3)],
                                     "rotation": [0, 0, round(rng.uniform(-18, 18), 2)],
                                     "scale": [round(rng.uniform(0.35, 0.6), 3), round(rng.uniform(1.4, 2.6), 3), 1]},
                       "components": [mesh_renderer("Stalk", "LeafFront", 5)]})
    return out, blades


def scene(flowers, blades):
    return {"objects": [
        {"name": "Main Camera", "transform": {"position": list(CAMERA), "rotation": [1.5, 0, 0]},
         "components": [comp("Camera", _orthographic=False, _fieldOfView=FIELD_OF_VIEW, _nearClipPlane=0.3,
                             _farClipPlane=80, _backgroundColor=colour(0.62, 0.74, 0.62))]},
        {"name": "RadarData", "transform": {"position": [-RADAR_WIDTH / 2, -4, 0]}, "components": [
            {"type": "RadarData"},
            comp("RadarDataPositionMapper", scalePoint={"x": RADAR_WIDTH, "y": 8}),
            comp("RadarDataAccessor", _radarData=ref("RadarData", "RadarData"),
                 _positionMapper=ref("RadarData", "RadarDataPositionMapper")),
        ]},
        {"name": "Backdrop", "transform": {"position": [0, -1, 26], "scale": [58, 32, 1]},
         "components": [mesh_renderer("Quad", "GardenBackdrop", -100)]},
        {"name": "Flowers", "children": flowers},
        {"name": "Grass", "children": blades},
        {"name": "Butterflies"},
        # Arrivals come from beyond the sides of the view at the flowers' depth; departures leave the
        # same way, further out. The arcs face the camera, so a butterfly sent off with presence
        # rising to its right (radar x) leaves to the left, away from the viewer.
        {"name": "Spawn Arc", "transform": {"position": [0, 0.6, 2], "rotation": [0, 180, 0]}},
        {"name": "Despawn Arc", "transform": {"position": [0, 1.0, 1], "rotation": [0, 180, 0]}},
        {"name": "Director", "components": [comp(
            "ButterflySceneDirector", _butterflyParent="Butterflies", _spawnArcCenter="Spawn Arc",
            _despawnArcCenter="Despawn Arc",
            _settings={
                "ButterflyPrefabOptions": [{"template": "Butterfly"}],
                "AnimationWarmup": 0.5, "ButterflyCount": 10, "ButterflySpawnActivityThreshold": 0.2,
                "MinButterflySpawnInterval": 4, "MaxButterflySpawnInterval": 8,
                # One visitor leaves the level low, so the garden refills behind them; a room full of
                # people moving about holds new butterflies back.
                "OverallActivityResponseCurve": [key(0, 0, 0, 0), key(4.5, 0, 0, 0.4), key(7.0, 1, 0, 0)],
                "OverallActivityAttackTime": 0.3, "OverallActivityDecayTime": 3,
                "ExtraCountOnTransition": 8, "TransitionSpawnIntervalMin": 0.8, "TransitionSpawnIntervalMax": 1.2,
                "SpawnArcRadius": 10, "SpawnArcHeight": 3, "SpawnArcAngle": 200, "SpawnArcDeadzone": 110,
                "DespawnArcRadius": 12, "DespawnArcHeight": 3, "DespawnArcAngle": 200, "DespawnArcDeadzone": 130,
                "DisturbancePresenceThreshold": 0.5})],
         "children": [{"name": "Presence", "components": [comp(
             "ColumnPresenceAggregator", _radarDataType="DepthSpacialSmoothed", _valueTimeStep=0.1,
             _attackTime=0.6, _decayTime=4.0, _minValue=0.6, _maxValue=2.0,
             _valueReponseCurve=linear(0, 0, 1, 1))]}]},
    ]}


def soft_png(path, size, pixel):
    """Every texture of the garden has feathered edges, read filtered (and blurred where defocused)."""
    write_png(HERE, path, size, bled(size, pixel))


def main():
    for name, palette in PALETTES.items():
        soft_png(f"textures/wing-{name.lower()}.png", WING_SIZE, wing_pixel(palette, sum(map(ord, name))))
    soft_png("textures/body.png", 64, body_pixel)
    for name, look in FLOWERS.items():
        soft_png(f"textures/head-{name.lower()}.png", HEAD_SIZE, flower_pixel(look))
    soft_png("textures/leaf.png", 64, leaf_pixel)
    soft_png("textures/stem.png", 16, stem_pixel)
    soft_png("textures/tuft.png", TUFT_SIZE, tuft_pixel())

    assets = [{"name": name, "kind": "shader", "vertex": v, "fragment": f} for name, (v, f) in SHADERS.items()]
    assets += [{"name": f"Wing{n}Texture", "kind": "texture", "entry": f"textures/wing-{n.lower()}.png"} for n in PALETTES]
    assets += [{"name": f"Head{n}Texture", "kind": "texture", "entry": f"textures/head-{n.lower()}.png"} for n in FLOWERS]
    assets += [{"name": "BodyTexture", "kind": "texture", "entry": "textures/body.png"},
               {"name": "LeafTexture", "kind": "texture", "entry": "textures/leaf.png"},
               {"name": "StemTexture", "kind": "texture", "entry": "textures/stem.png"},
               {"name": "TuftTexture", "kind": "texture", "entry": "textures/tuft.png"}]
    for name, material in materials().items():
        entry = f"materials/{name}.json"
        write(entry, material)
        assets.append({"name": name, "kind": "material", "entry": entry})
    flowers, blades = garden_flowers()
    for name, mesh in {**MESHES, **FLOWER_MESHES}.items():
        entry = f"meshes/{name}.json"
        write(entry, mesh)
        assets.append({"name": name, "kind": "mesh", "entry": entry})
    write("controllers/butterfly.json", BUTTERFLY_CONTROLLER)
    write("controllers/flower.json", FLOWER_CONTROLLER)
    assets += [{"name": "ButterflyController", "kind": "record", "type": "AnimatorController",
                "entry": "controllers/butterfly.json"},
               {"name": "FlowerController", "kind": "record", "type": "AnimatorController",
                "entry": "controllers/flower.json"}]
    write("records/flight.json", MOVEMENT)
    write("records/leave.json", LEAVE)
    write("records/behavior.json", BEHAVIOR)
    assets += [{"name": "ButterflyFlight", "kind": "record", "type": "ButterflyMovementSettings",
                "entry": "records/flight.json"},
               {"name": "ButterflyLeave", "kind": "record", "type": "ButterflyMovementSettings",
                "entry": "records/leave.json"},
               {"name": "ButterflyBehavior", "kind": "record", "type": "ButterflyBehaviorSettings",
                "entry": "records/behavior.json"}]
    write("templates/butterfly.json", butterfly("Butterfly"))
    assets.append({"name": "Butterfly", "kind": "template", "entry": "templates/butterfly.json"})
    write("scenes/Garden.json", scene(flowers, blades))
    write("manifest.json", {"name": "butterflies", "scenes": ["scenes/Garden.json"], "assets": assets})


if __name__ == "__main__":
    main()
