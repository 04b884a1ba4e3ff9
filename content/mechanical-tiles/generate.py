#!/usr/bin/env python3
"""Writes the mechanical tile wall package (scene, slide images, poses, materials) into this folder.
Run it after a change:
    python3 content/mechanical-tiles/generate.py

The wall is a 10 x 10 board of flip discs, one per 192 x 108 cell of the 1920 x 1080 frame. Each
disc shows its slate face at rest and tips over to its amber face where its pixel of the current slide
image is set. The slide images are 10 x 10 pictograms and gradients drawn here, one pixel per disc;
a pixel is set where it is red above 0.9 with blue below 0.1 (the red channel is the picture).
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from authoring import write_json, write_png  # noqa: E402

W, H = 1920, 1080
COLS, ROWS = 10, 10
CELL_W, CELL_H = W // COLS, H // ROWS
FOV = 30.0
CAMERA_DISTANCE = (H / 2) / math.tan(math.radians(FOV / 2))  # the z = 0 plane fills the frame


def write(path, data):
    write_json(HERE, path, data)


def colour(hex_, a=1.0):
    h = hex_.lstrip("#")
    return {"r": int(h[0:2], 16) / 255, "g": int(h[2:4], 16) / 255, "b": int(h[4:6], 16) / 255, "a": a}


def comp(type_, **fields):
    return {"type": type_, "fields": fields}


def ref(path, component=None):
    return {"object": path, "component": component} if component else {"object": path}


SPRITE = {"asset": "White", "pixelsPerUnit": 4}  # a 4 x 4 texture: a quad of one unit

# ---- slide images ---------------------------------------------------------------------------------
# Each picture is a function of the disc's column x (0 left) and row y (0 top) giving its red level in
# [0, 1]; 1 is an amber disc. Gradients keep their ramps: the threshold draws their outline.


def picture(level):
    def pixel(x, y):
        r = max(0.0, min(1.0, level(x, y)))
        return (int(round(255 * r)), 24, 0 if r > 0.9 else 90, 255)
    return pixel


def cx(x):
    return x - 4.5


def cy(y):
    return y - 4.5


def heart(scale):
    def level(x, y):
        # The implicit heart curve (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, flipped to stand upright.
        u = cx(x) / scale
        v = -(cy(y) - 0.4) / scale
        return 1.0 if (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0 else 0.0
    return level


def sun(phase):
    def level(x, y):
        u, v = cx(x), cy(y)
        r = math.hypot(u, v)
        if r < 2.3:
            return 1.0
        a = math.atan2(v, u) / (2 * math.pi) * 8 + phase
        ray = abs(a - round(a)) < 0.16 and 3.2 < r < 4.9
        return 1.0 if ray else 0.0
    return level


def wave(phase):
    def level(x, y):
        # The sea below a rolling crest.
        crest = 5.0 + 2.2 * math.sin(2 * math.pi * (x / COLS) + phase)
        return 1.0 if y >= crest else 0.0
    return level


def bloom(radius):
    # A radial gradient whose level crosses 0.9 at `radius` discs from the centre.
    def level(x, y):
        return 0.9 + 0.25 * (radius - math.hypot(cx(x), cy(y) * 1.0))
    return level


SLIDES = [
    ("heart", 0.9, [heart(4.1), heart(3.3)]),
    ("sun", 1.2, [sun(0.0), sun(0.5)]),
    ("wave", 0.45, [wave(2 * math.pi * k / 6) for k in range(6)]),
    ("bloom", 0.6, [bloom(r) for r in (1.2, 2.4, 3.6, 4.8, 3.6, 2.4)]),
]

# ---- poses ----------------------------------------------------------------------------------------
# A slide of authored poses instead of images: every disc turned to point its seam at the centre,
# the ring round the middle tipped to amber.


def sunburst_rig(i, j):
    u, v = cx(i), cy(9 - j)
    r = math.hypot(u, v * 1.0)
    turn = math.degrees(math.atan2(v, u)) if r > 0.1 else 0.0
    return {"turn": round(turn, 3), "rotate": 180.0 if 2.2 < r < 3.6 else 0.0, "apply": True}


def pose_object(name, rig):
    # The rigs in the spawner's order: column outer, row (from the bottom) inner.
    return {
        "name": name,
        "children": [{
            "name": "tiles",
            "children": [{"name": f"rig {i} {j}", "components": [comp("TileRig", **rig(i, j))]}
                         for i in range(COLS) for j in range(ROWS)],
        }],
    }


# ---- scene ----------------------------------------------------------------------------------------
RADAR = ref("Radar Field", "RadarDataPositionMapper")

CONFIG = comp(
    "TileConfigs",
    slides=[{"images": [{"asset": f"Slide {name} {k}"} for k in range(len(images))], "timePerImage": t}
            for name, t, images in SLIDES] +
           [{"images": [], "timePerImage": 2.0, "row1": ref("Poses/Sunburst")}],
    turnEvery=1.0,
    turnBy=20.0,
    turnMovementVelocity=200.0,
    turnMovementVelocityMax=2000.0,
    turnDamp=0.2,
    rotationDamp=0.3,
    depthMapMin=2.0,
    depthMapMax=16.0,
    circleWaveRepeatRate=12.0,
    circleWaveGrowthSpeed=0.6,
    circleWaveThresholdWidth=0.12,
    presenceTileCountMin=5,
    presenceStickynessDuration=3.0,
    spinMinCentroidVelocity=0.1,
)

FLAP = {
    "name": "Flap",
    "components": [comp("TileAnimate", map=ref("Maps/Depth", "DepthSpatialSmoothMap"), positionMapper=RADAR,
                        config=ref("Configs", "TileConfigs"))],
    "children": [{
        "name": "Disc",
        # The quad leaves room round the disc for its soft shadow.
        "transform": {"scale": [124, 124, 1]},
        "components": [comp("SpriteRenderer", _sprite=SPRITE, _material={"asset": "FlapDisc"}, _sortingOrder=2)],
    }],
}

SCENE = {
    "objects": [
        {
            "name": "Main Camera",
            "transform": {"position": [W / 2, H / 2, -CAMERA_DISTANCE]},
            "components": [comp("Camera", _orthographic=False, _fieldOfView=FOV, _nearClipPlane=100,
                                _farClipPlane=5000, _backgroundColor=colour("#11161f"))],
        },
        {"name": "RadarData", "components": [comp("RadarData")]},
        {"name": "Radar Field", "components": [comp("RadarDataPositionMapper", scalePoint={"x": W, "y": H})]},
        {"name": "Maps", "children": [
            {"name": "Depth", "components": [comp("DepthSpatialSmoothMap", positionMapper=RADAR)]},
        ]},
        {"name": "Configs", "components": [CONFIG]},
        {"name": "Poses", "children": [pose_object("Sunburst", sunburst_rig)]},
        # Copied by the spawner; its holder is inactive, so the original never runs.
        {"name": "Templates", "active": False, "children": [FLAP]},
        {
            "name": "Ground",
            "transform": {"position": [W / 2, H / 2, 0], "scale": [W, H, 1]},
            "components": [comp("SpriteRenderer", _sprite=SPRITE, _material={"asset": "FlapGround"}, _sortingOrder=0)],
        },
        {
            # Named for the row group its tiles belong to; the first disc's centre.
            "name": "row-1",
            "transform": {"position": [CELL_W / 2, CELL_H / 2, 0]},
            "components": [comp("MechanicalTileSpawner", prefab=ref("Templates/Flap"), xOffsetSize=CELL_W,
                                yOffsetSize=CELL_H, xCount=COLS, yCount=ROWS)],
        },
    ]
}

MATERIALS = {
    "ground": {"shader": "Flaps/Ground", "parameters": {"_MainTex": {"texture": "White"}}},
    "disc": {"shader": "Flaps/Disc", "parameters": {"_MainTex": {"texture": "White"}}},
}


def manifest():
    assets = [
        {"name": "White", "kind": "texture", "entry": "textures/white.png"},
        {"name": "Flaps/Ground", "kind": "shader", "vertex": "shaders/flaps.vert", "fragment": "shaders/ground.frag"},
        {"name": "Flaps/Disc", "kind": "shader", "vertex": "shaders/flaps.vert", "fragment": "shaders/disc.frag"},
        {"name": "FlapGround", "kind": "material", "entry": "materials/ground.json"},
        {"name": "FlapDisc", "kind": "material", "entry": "materials/disc.json"},
    ]
    for name, _, images in SLIDES:
        for k in range(len(images)):
            assets.append({"name": f"Slide {name} {k}", "kind": "texture", "entry": f"textures/{name}-{k}.png",
                           "readable": True})
    return {"name": "mechanical-tiles", "scenes": ["scenes/MechanicalTiles.json"], "assets": assets}


if __name__ == "__main__":
    write_png(HERE, "textures/white.png", 4, lambda x, y: (255, 255, 255, 255), level=6)
    for name, _, images in SLIDES:
        for k, level in enumerate(images):
            write_png(HERE, f"textures/{name}-{k}.png", COLS, picture(level))
    write("scenes/MechanicalTiles.json", SCENE)
    for name, material in MATERIALS.items():
        write(f"materials/{name}.json", material)
    write("manifest.json", manifest())
