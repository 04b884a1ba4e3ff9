#!/usr/bin/env python3
"""Writes the blue tile wall package's JSON (scene, tile template, theme, materials) and its one
texture into this folder. Run it after a change:
    python3 content/blue-tiles/generate.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from authoring import (TILE_RADAR, comp, hex_colour as colour, key, linear, ref, tile_wall_radar,  # noqa: E402
                       write_json, write_png)


def write(path, data):
    write_json(HERE, path, data)


def write_white_png(path, size=4):
    """A tiny white texture: the sprites' shapes come from their shaders, not from pixels."""
    write_png(HERE, path, size, lambda x, y: (255, 255, 255, 255), level=6)



def ease_in_out(t0, v0, t1, v1):
    return [key(t0, v0), key(t1, v1)]


SPRITE = {"asset": "White", "pixelsPerUnit": 4}  # a 4 × 4 texture: a quad of one unit

# ---- theme ---------------------------------------------------------------------------------------
# Navy ground, a deep and a pale blue on the discs, cream and pale gold stars.
THEME = {
    "backgroundColorOdd": colour("#1b3a6b"),
    "backgroundColorEven": colour("#16305a"),
    "tileCircleUpperLeft": colour("#9fc4ec"),
    "tileCircleUpperRight": colour("#2f68b3"),
    "tileCircleLowerRight": colour("#9fc4ec"),
    "tileCircleLowerLeft": colour("#2f68b3"),
    "tileStarColorOdd": colour("#f6efdf"),
    "tileStarColorEven": colour("#f3cf7e"),
}

# ---- tile template -------------------------------------------------------------------------------
QUARTERS = [("UpperLeft", -0.25, 0.25, True, False), ("UpperRight", 0.25, 0.25, False, False),
            ("LowerRight", 0.25, -0.25, False, True), ("LowerLeft", -0.25, -0.25, True, True)]

TILE = {
    "name": "Tile",
    "components": [comp("BlueTileController", spriteColors=[colour("#ffffff"), colour("#ffffff")])],
    "children": [
        {
            "name": "tileCircle",
            "children": [
                {
                    "name": name,
                    "transform": {"position": [x, y, 0], "scale": [0.5, 0.5, 1]},
                    "components": [comp("SpriteRenderer", _sprite=SPRITE, _material={"asset": "TileQuarter"},
                                        _flipX=fx, _flipY=fy, _sortingOrder=2)],
                }
                for name, x, y, fx, fy in QUARTERS
            ],
        },
        {
            "name": "tileStar",
            "transform": {"scale": [0.5, 0.5, 1]},
            "children": [
                {
                    "name": "spriteContainer",
                    "components": [comp("SpriteRenderer", _sprite=SPRITE, _material={"asset": "TileStar"},
                                        _sortingOrder=4)],
                }
            ],
        },
    ],
}

# ---- scene ---------------------------------------------------------------------------------------
W, H = 1920, 1080
WALL_W, WALL_H = 11 * 192, 6 * 180  # the spawner's grid from x = -90
RADAR = TILE_RADAR


def wave(name, guided):
    components = [comp("DiagonalWaveInSquare", StartFromTop=True,
                       **({"pidCtrl": ref("Waves/" + name, "PIDController")} if guided else {}))]
    if guided:
        components.insert(0, comp("PIDController", PGain=1.2, IGain=0.02, DGain=0.1, outMin=-0.5, outMax=0.5))
    return {"name": name, "components": components}


ORCHESTRATOR = comp(
    "BlueTileOrchestrator",
    radarDataPositionMapper=RADAR,
    presenceMap=ref("Maps/Presence", "VerticalDepthMap"),
    depthMap=ref("Maps/Presence", "VerticalDepthMap"),
    motionMonitor=ref("Motion", "RadarMotionMonitor"),
    FirstWaveLeft=ref("Waves/Left", "DiagonalWaveInSquare"),
    FirstWaveRight=ref("Waves/Right", "DiagonalWaveInSquare"),
    SecondWaveLeft=ref("Waves/Left Second", "DiagonalWaveInSquare"),
    SecondWaveRight=ref("Waves/Right Second", "DiagonalWaveInSquare"),
    _depthScaleTransform=ref("Wall Offset/Wall Scale"),
    _depthOffsetTransform=ref("Wall Offset"),
    _depthScaleController=ref("Zoom Speed", "ParallelSpeedResilentController"),
    # The resilience pulls the zoom back out (toward larger distances) whenever nobody pushes it.
    _approachResilenceCurve=linear(0, 0.1, 1, 0.2),
    _normalResilenceCurve=linear(0, 0.0, 1, 0.1),
    ApproachEasingCurve=ease_in_out(0, 0, 1, 1),
    NormalEasingCurve=ease_in_out(0, 0, 1, 1),
    SpinStartEasing=ease_in_out(0, 0, 1, 1),
    SpinEndEasing=ease_in_out(0, 0, 1, 1),
    ReactionMinDistance=1,
    ReactionMaxDistance=16,
    ReactionMaxDistanceToPeak=1.5,
    interactionWarmup=2,
    EnableWave=True,
    AmbientLeaveWave=True,
    PresenceVelocityWave=True,
    StarScaleOnWave=False,
    WaveMinSpeedFactor=0.18,
    EnableFocusScale=True,
    SpinDuration=0.6,
    WaveIntervalMin=2.5,
    InitGlobalScale=0.5,
    EnableSceneDepthScale=True,
    DepthChangeRotationOrigin=True,
    # Sideways speeds here are a few thousandths of the field per step: walking past must not zoom.
    _depthMoveParallelSpeedThreshold=0.002,
    _approachMaxDistance=8,
    _normalMaxDistance=18,
    DepthControllerPower=0.6,
    DepthResilentPower=10,
)

SCENE = {
    "objects": [
        {
            "name": "Main Camera",
            "transform": {"position": [W / 2, H / 2, -10]},
            "components": [comp("Camera", _orthographic=True, _orthographicSize=H / 2, _nearClipPlane=1,
                                _farClipPlane=20, _backgroundColor=colour("#0f2244"))],
        },
        *tile_wall_radar(W, H),
        {
            "name": "Zoom Speed",
            "components": [
                comp("VelocityAggregator", _velocityMap=ref("Maps/Velocity", "VelocityCorrectedMap"), _positionMapper=RADAR),
                comp("ParallelSpeedResilentController", _controller=ref("Zoom Speed", "VelocityAggregator"),
                     _resilentPower=1500, _speedThreshold=0.002),
            ],
        },
        {"name": "Waves", "children": [wave("Left", True), wave("Right", True), wave("Left Second", False),
                                       wave("Right Second", False)]},
        {"name": "Orchestrator", "components": [ORCHESTRATOR]},
        {
            "name": "Theme",
            "components": [comp("TilesThemeManager", ThemeSettings={"asset": "BlueTheme"},
                                BackgroundOddObject=ref("Wall Offset/Wall Scale/Wall/Background Odd"),
                                BackgroundEvenObject=ref("Wall Offset/Wall Scale/Wall/Background Even"),
                                TilePrefab={"template": "Tile"})],
        },
        {
            "name": "Wall Offset",
            "children": [
                {
                    # The zoom's pivot: the middle of the wall's width, a little below its centre, where
                    # the viewer stands; the offset node lifts the wall as it grows.
                    "name": "Wall Scale",
                    "transform": {"position": [W / 2, H / 2, 0]},
                    "children": [
                        {
                            "name": "Wall",
                            "transform": {"position": [-W / 2, -H / 2, 0]},
                            "children": [
                                {
                                    "name": name,
                                    "transform": {"position": [-90 + WALL_W / 2, WALL_H / 2, 1],
                                                  "scale": [WALL_W, WALL_H, 1]},
                                    "components": [comp("SpriteRenderer", _sprite=SPRITE, _material={"asset": material},
                                                        _sortingOrder=order)],
                                }
                                for name, material, order in [("Background Even", "TileGround", 0),
                                                              ("Background Odd", "TileGroundOdd", 1)]
                            ] + [{"name": "Tiles", "components": [comp("BlueTileSpawner", tilePrefab={"template": "Tile"})]}],
                        }
                    ],
                }
            ],
        },
    ]
}

MATERIALS = {
    "ground": {"shader": "Tiles/Background", "parameters": {"_MainTex": {"texture": "White"}, "_Checker": 0}},
    "ground-odd": {"shader": "Tiles/Background", "parameters": {"_MainTex": {"texture": "White"}, "_Checker": 1}},
    "quarter": {"shader": "Tiles/Quarter", "parameters": {"_MainTex": {"texture": "White"}}},
    "star": {"shader": "Tiles/Star", "parameters": {"_MainTex": {"texture": "White"}}},
}

MANIFEST = {
    "name": "blue-tiles",
    "scenes": ["scenes/BlueTiles.json"],
    "assets": [
        {"name": "White", "kind": "texture", "entry": "textures/white.png"},
        {"name": "Tiles/Background", "kind": "shader", "vertex": "shaders/tiles.vert", "fragment": "shaders/background.frag"},
        {"name": "Tiles/Quarter", "kind": "shader", "vertex": "shaders/tiles.vert", "fragment": "shaders/quarter.frag"},
        {"name": "Tiles/Star", "kind": "shader", "vertex": "shaders/tiles.vert", "fragment": "shaders/star.frag"},
        {"name": "TileGround", "kind": "material", "entry": "materials/ground.json"},
        {"name": "TileGroundOdd", "kind": "material", "entry": "materials/ground-odd.json"},
        {"name": "TileQuarter", "kind": "material", "entry": "materials/quarter.json"},
        {"name": "TileStar", "kind": "material", "entry": "materials/star.json"},
        {"name": "BlueTheme", "kind": "record", "type": "TilesThemeSettings", "entry": "records/blue-theme.json"},
        {"name": "Tile", "kind": "template", "entry": "templates/tile.json"},
    ],
}

if __name__ == "__main__":
    write_white_png("textures/white.png")
    write("records/blue-theme.json", THEME)
    write("templates/tile.json", TILE)
    write("scenes/BlueTiles.json", SCENE)
    for name, material in MATERIALS.items():
        write(f"materials/{name}.json", material)
    write("manifest.json", MANIFEST)
