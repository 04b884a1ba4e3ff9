#!/usr/bin/env python3
"""Writes the rainbow tile wall package (scene, tile and shape templates, animator controllers,
materials) and its one texture into this folder. Run it after a change:
    python3 content/rainbow-tiles/generate.py

The wall is 10 x 6 tiles of 192 x 180 pixels. Each tile carries one of three shapes (a quarter
disc, a pair of arcs, an arch) in one of three colours over a two-tone ground; the shapes
turn a quarter turn as a viewer stands in front of them, the tiles lift while awake, and the
arrival of a viewer sends a card flip across the wall.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from authoring import (TILE_RADAR, comp, hex_colour as colour, key, ref, tile_wall_radar, write_json,  # noqa: E402
                       write_png)


def write(path, data):
    write_json(HERE, path, data)



def mcolour(hex_, a=1.0):
    """A colour as a material parameter."""
    c = colour(hex_, a)
    return {"color": [c["r"], c["g"], c["b"], c["a"]]}


def hold(path, prop, value):
    return {"path": path, "property": prop, "curve": [key(0, value)]}


def eased(path, prop, t0, v0, t1, v1):
    """From v0 to v1 with flat ends: slow out, slow in."""
    return {"path": path, "property": prop, "curve": [key(t0, v0), key(t1, v1)]}


SPRITE = {"asset": "White", "pixelsPerUnit": 4}  # a 4 x 4 texture: a quad of one unit
W, H = 1920, 1080
TILE_W, TILE_H = 192, 180
COLS, ROWS = W // TILE_W, H // TILE_H

# ---- palette -------------------------------------------------------------------------------------
# An ink-blue ground in two tones, and three shape colours: coral, cream, saffron.
GROUND_EVEN, GROUND_ODD = "#1d2a47", "#243354"
SHAPES = [("Quarter", 0, "#e86f5a"), ("Arcs", 1, "#f2e6cc"), ("Arch", 2, "#edb540")]

# ---- animator controllers ------------------------------------------------------------------------
CONTENT = "content/contentRoot"
TURN = 0.9  # seconds of a quarter turn
FLIP = 0.9  # seconds of the arrival flip

# The tile's own controller: resting or awake (the content drawn in a little, as if lifted), and
# the flip that the arrival wave and the idle wall send through it.
TILE_CONTROLLER = {
    "parameters": [
        {"name": "rest", "type": "Bool", "defaultBool": True},
        {"name": "direction_left", "type": "Bool"},
        {"name": "peak_direction_left", "type": "Bool"},
        {"name": "peak", "type": "Trigger"},
        {"name": "flip_speed", "type": "Float", "defaultFloat": 1},
    ],
    "defaultState": "Rest",
    "states": [
        {"name": "Rest", "clip": {"curves": [hold(CONTENT, "scale.x", 1), hold(CONTENT, "scale.y", 1),
                                             hold(CONTENT, "rotation.y", 0)]}},
        {"name": "Awake", "clip": {"curves": [hold(CONTENT, "scale.x", 0.86), hold(CONTENT, "scale.y", 0.86),
                                              hold(CONTENT, "rotation.y", 0)]}},
    ] + [
        {"name": name, "speedParameter": "flip_speed", "clip": {"length": FLIP, "loop": False, "curves": [
            eased(CONTENT, "rotation.y", 0, 0, FLIP, sign * 360),
            {"path": CONTENT, "property": "rotation.z",
             "curve": [key(0, 0), key(FLIP * 0.5, sign * -5), key(FLIP, 0)]}]}}
        for name, sign in [("FlipLeft", -1), ("FlipRight", 1)]
    ],
    "transitions": [
        {"from": "Rest", "to": "Awake", "conditions": [{"parameter": "rest", "mode": "IfNot"}], "duration": 0.5},
        {"from": "Awake", "to": "Rest", "conditions": [{"parameter": "rest", "mode": "If"}], "duration": 0.8},
        {"from": "*", "to": "FlipLeft", "duration": 0.05, "conditions": [
            {"parameter": "peak", "mode": "If"}, {"parameter": "peak_direction_left", "mode": "If"}]},
        {"from": "*", "to": "FlipRight", "duration": 0.05, "conditions": [
            {"parameter": "peak", "mode": "If"}, {"parameter": "peak_direction_left", "mode": "IfNot"}]},
    ] + [
        {"from": flip, "to": to, "hasExitTime": True, "exitTime": 1, "duration": 0.3,
         "conditions": [{"parameter": "rest", "mode": mode}]}
        for flip in ("FlipLeft", "FlipRight") for to, mode in [("Rest", "If"), ("Awake", "IfNot")]
    ],
}

# The shape's controller: state 2 (also shown for rest) at 0 degrees, state 1 a quarter turn on,
# each reached by an eased turn; state 3 spins at "spinSpeed" turns a second.
SHAPE_CONTROLLER = {
    "parameters": [{"name": "state", "type": "Int", "defaultInt": 2},
                   {"name": "spinSpeed", "type": "Float", "defaultFloat": 1}],
    "defaultState": "Two",
    "states": [
        {"name": "Two", "clip": {"curves": [hold("", "rotation.z", 0)]}},
        {"name": "ToOne", "clip": {"length": TURN, "loop": False, "curves": [eased("", "rotation.z", 0, 0, TURN, 90)]}},
        {"name": "One", "clip": {"curves": [hold("", "rotation.z", 90)]}},
        {"name": "ToTwo", "clip": {"length": TURN, "loop": False, "curves": [eased("", "rotation.z", 0, 90, TURN, 0)]}},
        {"name": "Spin", "speedParameter": "spinSpeed", "clip": {"length": 1, "loop": True, "curves": [
            {"path": "", "property": "rotation.z", "curve": [key(0, 0, 360, 360), key(1, 360, 360, 360)]}]}},
    ],
    "transitions": [
        {"from": "Two", "to": "ToOne", "duration": 0, "conditions": [{"parameter": "state", "mode": "Equals", "threshold": 1}]},
        {"from": "ToOne", "to": "One", "duration": 0, "hasExitTime": True, "exitTime": 1},
        {"from": "One", "to": "ToTwo", "duration": 0, "conditions": [{"parameter": "state", "mode": "Equals", "threshold": 2}]},
        {"from": "ToTwo", "to": "Two", "duration": 0, "hasExitTime": True, "exitTime": 1},
        {"from": "*", "to": "Spin", "duration": 0.3, "conditions": [{"parameter": "state", "mode": "Equals", "threshold": 3}]},
        {"from": "Spin", "to": "Two", "duration": 0.6, "conditions": [{"parameter": "state", "mode": "Less", "threshold": 3}]},
    ],
}

# ---- templates -----------------------------------------------------------------------------------
TILE = {
    "name": "RainbowTile",
    "components": [
        comp("RainbowSmallTileController", backdropShadow=ref("RainbowTile/backdropShadow"),
             contentRoot=ref("RainbowTile/content/contentRoot")),
        comp("Animator", _controller={"asset": "RainbowTileController"}),
        comp("TileClipRoot", localMax={"x": TILE_W, "y": TILE_H}),
        # An empty room still turns a card now and then somewhere on the wall.
        comp("RandomAnimationTrigger", trigger="peak", minDelay=25, maxDelay=70),
    ],
    "children": [
        {
            # Shade across the tile, deepening as presence comes nearer; turned half a turn on
            # even rows, so the wall reads in alternating bands.
            "name": "backdropShadow",
            "transform": {"position": [TILE_W / 2, TILE_H / 2, 0], "scale": [TILE_W, TILE_H, 1]},
            "components": [comp("SpriteRenderer", _sprite=SPRITE, _material={"asset": "TileShade"}, _sortingOrder=1),
                           comp("PresenceBasedShadow")],
        },
        {
            "name": "content",
            "components": [comp("TileClipRoot", SubRoot=True, localMax={"x": TILE_W, "y": TILE_H})],
            "children": [{"name": "contentRoot", "transform": {"position": [TILE_W / 2, TILE_H / 2, 0]}}],
        },
    ],
}


def shape(name, kind, hex_):
    return {
        "name": name,
        "components": [comp("Animator", _controller={"asset": "RainbowShapeController"})],
        "children": [{
            "name": "Shape",
            # Square and larger than the tile: turned any way it still covers it; the
            # clip cuts it to the tile.
            "transform": {"scale": [300, 300, 1]},
            "components": [
                comp("SpriteRenderer", _sprite=SPRITE, _material={"asset": f"Shape{name}"}, _color=colour(hex_),
                     _sortingOrder=3),
                comp("TileClipBoundary"),
                # Each copy turned a random quarter: the wall's pattern differs from tile to tile.
                comp("RandomizeRotation", z=90),
            ],
        }],
    }


# ---- scene ---------------------------------------------------------------------------------------
RADAR = TILE_RADAR
ORCHESTRATOR = comp(
    "TileOrchestrator",
    radarDataPositionMapper=RADAR,
    presenceMap=ref("Maps/Presence", "VerticalDepthMap"),
    velocityMap=ref("Maps/Velocity", "VelocityCorrectedMap"),
    motionMonitor=ref("Motion", "RadarMotionMonitor"),
    # The arrival flip crosses the wall in about two seconds.
    waveTravelSpeed=1000,
    ReactionMinDistance=1,
    ReactionMaxDistance=16,
    StateTimeBufferForChange=1,
    ShadowMinDistance=1.5,
    ShadowMaxDistance=4.5,
    ShadowAmountSmoothing=1.5,
    interactionWarmup=2,
)

SCENE = {
    "objects": [
        {
            "name": "Main Camera",
            "transform": {"position": [W / 2, H / 2, -10]},
            "components": [comp("Camera", _orthographic=True, _orthographicSize=H / 2, _nearClipPlane=1,
                                _farClipPlane=20, _backgroundColor=colour(GROUND_EVEN))],
        },
        *tile_wall_radar(W, H),
        {"name": "Orchestrator", "components": [ORCHESTRATOR]},
        {
            "name": "Ground",
            "transform": {"position": [W / 2, H / 2, 1], "scale": [W, H, 1]},
            "components": [comp("SpriteRenderer", _sprite=SPRITE, _material={"asset": "TileGround"}, _sortingOrder=0)],
        },
        {
            "name": "Tiles",
            "components": [
                comp("RainbowTileSpawner", width=TILE_W, height=TILE_H, tilePrefab={"template": "RainbowTile"},
                     shapesPrefab=[{"template": name} for name, _, _ in SHAPES]),
                comp("TilesAmbientController", timeToAmbient=10),
            ],
        },
    ]
}

MATERIALS = {
    "ground": {"shader": "Rainbow/Ground", "parameters": {
        "_MainTex": {"texture": "White"}, "_Even": mcolour(GROUND_EVEN), "_Odd": mcolour(GROUND_ODD),
        "_Grid": [COLS, ROWS, 0, 0]}},
    "shade": {"shader": "Rainbow/Shade", "parameters": {"_MainTex": {"texture": "White"}}},
}
for name, kind, _ in SHAPES:
    MATERIALS[f"shape-{name.lower()}"] = {"shader": "Rainbow/Shape",
                                          "parameters": {"_MainTex": {"texture": "White"}, "_Kind": kind}}

MANIFEST = {
    "name": "rainbow-tiles",
    "scenes": ["scenes/RainbowTiles.json"],
    "assets": [
        {"name": "White", "kind": "texture", "entry": "textures/white.png"},
        {"name": "Rainbow/Ground", "kind": "shader", "vertex": "shaders/tiles.vert", "fragment": "shaders/ground.frag"},
        {"name": "Rainbow/Shade", "kind": "shader", "vertex": "shaders/tiles.vert", "fragment": "shaders/shade.frag"},
        {"name": "Rainbow/Shape", "kind": "shader", "vertex": "shaders/tiles.vert", "fragment": "shaders/shape.frag"},
        {"name": "TileGround", "kind": "material", "entry": "materials/ground.json"},
        {"name": "TileShade", "kind": "material", "entry": "materials/shade.json"},
    ] + [{"name": f"Shape{name}", "kind": "material", "entry": f"materials/shape-{name.lower()}.json"}
         for name, _, _ in SHAPES] + [
        {"name": "RainbowTileController", "kind": "record", "type": "AnimatorController",
         "entry": "controllers/tile.json"},
        {"name": "RainbowShapeController", "kind": "record", "type": "AnimatorController",
         "entry": "controllers/shape.json"},
        {"name": "RainbowTile", "kind": "template", "entry": "templates/tile.json"},
    ] + [{"name": name, "kind": "template", "entry": f"templates/{name.lower()}.json"} for name, _, _ in SHAPES],
}

if __name__ == "__main__":
    write_png(HERE, "textures/white.png", 4, lambda x, y: (255, 255, 255, 255), level=6)
    write("controllers/tile.json", TILE_CONTROLLER)
    write("controllers/shape.json", SHAPE_CONTROLLER)
    write("templates/tile.json", TILE)
    for name, kind, hex_ in SHAPES:
        write(f"templates/{name.lower()}.json", shape(name, kind, hex_))
    write("scenes/RainbowTiles.json", SCENE)
    for name, material in MATERIALS.items():
        write(f"materials/{name}.json", material)
    write("manifest.json", MANIFEST)
