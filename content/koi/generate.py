#!/usr/bin/env python3
"""Writes the koi pond package's JSON (scene, templates, records, materials) into this folder.

The koi templates differ only in their pattern and size, and the two scenery layouts repeat the same
floating objects, so they are generated here rather than written out by hand. Run it after a change:
    python3 content/koi/generate.py
"""
import math
import os
import sys
import random

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from authoring import key, linear, write_json  # noqa: E402


def write(path, data):
    write_json(HERE, path, data)
W, H = 17.7778, 10.0


def remap(i0, i1, o0, o1, curve=None):
    r = {"InputMin": i0, "InputMax": i1, "OutputMin": o0, "OutputMax": o1}
    if curve is not None:
        r["Curve"] = curve
    return r


def colour(r, g, b, a=1.0):
    return {"r": r, "g": g, "b": b, "a": a}


def comp(type_, **fields):
    return {"type": type_, "fields": fields}


# ---- records -------------------------------------------------------------------------------------

BOIDS = {
    # Walls push only once a fish is past the bounds: inset them, and push hard enough to win over a
    # strong pull, so no koi swims out of the picture.
    "Bounds": {"x": 1.0, "y": 0.9, "width": W - 2.0, "height": H - 1.8},
    "MaximumForce": 2.0,
    "PropelEnabled": True, "PropelPositivePower": 1.2, "PropelNegativePower": 2.6,
    "WallsEnabled": True, "WallsPadding": 1.0, "WallsPower": 3.0,
    "FlockEnabled": True, "FlockRadius": 2.6, "FlockPower": 0.12,
    "AlignEnabled": True, "AlignRadius": 1.8, "AlignPower": 0.12,
    "AvoidEnabled": True, "AvoidRadius": 1.1, "AvoidPower": 0.9,
}

KALMAN = {"InitialEstimate": 0, "InitialErrorCovariance": 1, "ProcessNoise": 0.08, "MeasurementNoise": 0.2}

MOVEMENT = {
    "VelocityToTurnSpeed": remap(0, 1.5, 45, 150),
    # Slow fish keep their heading (drift 0.85), fast ones follow their velocity (0.35).
    "VelocityToDrift": remap(0, 1.5, 0.35, 0.85, linear(0, 1, 1, 0)),
    "WanderSpeed": 0.5,
    "DeltaAttractionGradientFactor": 0.08,
    "DeltaAttractionRollingAverageWindow": 1.2,
    # A faint, far-reaching field already draws fish: the response rises steeply from zero.
    "DeltaAttractionToPower": remap(-0.2, 0.3, 0.6, 1.15),
    "AttractionToSpeed": remap(0, 1, 0.8, 2.2),
    "AttractionResponseCurve": [key(0, 0, 700, 700), key(0.002, 1, 0, 0)],
    "AttractionKalmanFilter": {"InitialEstimate": 0, "InitialErrorCovariance": 1, "ProcessNoise": 0.2,
                               "MeasurementNoise": 0.1},
    "AttractionAttackTime": 0.6, "AttractionDecayTime": 2.5,
    "AttractionToGradientAlignment": remap(0, 1, 0, 0.7),
    "RepelPower": 1.2, "RepulsionSpeed": 1.5,
    "RepulsionResponseCurve": [key(0, 0, 1.6, 1.6), key(0.6, 1, 0, 0)],
    "RepulsionKalmanFilter": KALMAN,
    "RepulsionAttackTime": 0.3, "RepulsionDecayTime": 1.5,
}

THEME = {
    "BaseColor": colour(0.02, 0.07, 0.09),
    "FishColorSaturation": 1.0,
    "FishUnderwaterColor": colour(0.05, 0.22, 0.26),
    "FishDepthDesaturate": 0.6,
    "GodRaysColor": colour(1.0, 0.93, 0.74),
    "GodRaysIntensity": 0.55,
    "BackgroundSwatchGradient": {"colorKeys": [{"color": colour(0.05, 0.2, 0.2), "time": 0},
                                               {"color": colour(0.1, 0.3, 0.25), "time": 1}]},
}

# ---- materials -----------------------------------------------------------------------------------

# Shaders are hand-written GLSL in shaders/; these are the tuned values the pond starts from.
SHADERS = {
    "Koi/Fish": ("shaders/koi.vert", "shaders/fish.frag"),
    "Koi/Whisker": ("shaders/koi.vert", "shaders/whisker.frag"),
    "Koi/Water": ("shaders/koi.vert", "shaders/water.frag"),
    "Koi/Bed": ("shaders/fullscreen.vert", "shaders/bed.frag"),
    "Koi/Noise": ("shaders/fullscreen.vert", "shaders/noise.frag"),
    "Koi/Floor": ("shaders/koi.vert", "shaders/floor.frag"),
    "Koi/LightShafts": ("shaders/koi.vert", "shaders/lightshafts.frag"),
    "Koi/LightShaftShape": ("shaders/koi.vert", "shaders/lightshaft_shape.frag"),
    "Koi/Ripples": ("shaders/fullscreen.vert", "shaders/ripples.frag"),
}

# The caustics' brightness reads noise at a quarter of the floor's coordinates plus a drift of up to
# 4 in any direction: this domain (x, y, width, height) holds all of it, 48 texels to a unit.
NOISE_DOMAIN = [-4.45, -4.35, 16.0, 12.6667]
NOISE_SIZE = (768, 608)

# Whiskers: the line is the whisker's own width (root, tip) and reaches a pixel past it on either
# side at any resolution; the shader covers each pixel by the whisker's share of it.
WHISKER_WIDTHS = (0.009, 0.003)
WHISKER_PADDING = 1.0

MATERIALS = {
    # Fish start deep and invisible; the spawner fades them in and the animator drives depth.
    "KoiFish": ("materials/fish.json", {"shader": "Koi/Fish", "parameters": {
        "_Depth": 1.0, "_GradientSkew": 0.0, "_Fade": 0.0, "_Saturation": 1.0,
        "_DepthColor": {"color": [0.05, 0.22, 0.28, 1]}, "_DepthDesaturate": 0.6}}),
    "KoiWhisker": ("materials/whisker.json", {"shader": "Koi/Whisker", "parameters": {}}),
    # The pond floor, drawn by its own camera at a quarter of the frame's pixels; the background
    # controller sets _FadeColor to the theme's base colour. The floor shows its own last captured
    # image, faded towards _FadeColor, at _TrailStrength: what the capture camera saw (the fish)
    # lingers as a soft trail that dies away a little more with every copy. It reads the still bed,
    # drawn once at load.
    "KoiFloor": ("materials/floor.json", {"shader": "Koi/Floor", "parameters": {
        "_FadeColor": {"color": [0.02, 0.08, 0.1, 1]}, "_MainTex": {"texture": "KoiTrailBackground"},
        "_BedTex": {"texture": "KoiBedTexture"}, "_FloorSize": [W, H, 0, 0],
        "_NoiseTex": {"texture": "KoiNoiseTexture"}, "_NoiseDomain": NOISE_DOMAIN,
        "_TrailStrength": 0.3, "_TrailFade": 0.35}}),
    "KoiBed": ("materials/bed.json", {"shader": "Koi/Bed", "parameters": {"_FloorSize": [W, H, 0, 0]}}),
    "KoiNoise": ("materials/noise.json", {"shader": "Koi/Noise", "parameters": {"_Domain": NOISE_DOMAIN}}),
    # The water quad shows the floor at the frame's size.
    "KoiWater": ("materials/water.json", {"shader": "Koi/Water", "parameters": {
        "_MainTex": {"texture": "KoiFloorTexture"}}}),
    # The shafts read their shape from a small texture that the shape material draws every frame;
    # the god-ray controller hands the shimmer to both.
    "KoiLightShafts": ("materials/lightshafts.json", {"shader": "Koi/LightShafts", "parameters": {
        "_Color": {"color": [1, 0.95, 0.8, 0.25]}, "_Profile": {"texture": "KoiLightShaftShapeTexture"}}}),
    "KoiLightShaftShape": ("materials/lightshaft-shape.json", {"shader": "Koi/LightShaftShape", "parameters": {
        "_Rate": 0.2, "_OffsetScale": 1.0}}),
    # _Ripples and _RippleTime are written by the ripple effect.
    "KoiRipples": ("materials/ripples.json", {"shader": "Koi/Ripples", "parameters": {
        "_RippleInDuration": 0.35, "_RippleOutDuration": 2.4}}),
}

# Half the frame's size is plenty for a soft trail.
TRAIL_SIZE = (480, 270)
# The still bed is smooth at half the frame's size, and so are the caustics' ten-pixel lines. The
# shafts' shape texture is one row: across the shafts in r, along them in g.
FLOOR_SIZE = (960, 540)
SHAFT_SHAPE_SIZE = (1024, 1)
# Where the quads that only their own cameras draw lie (on layers of their own): beside the pond,
# beyond every other camera's view and clip range too.
FLOOR_AT = (-2000.0, -2000.0, 50.0)
SHAFT_SHAPE_AT = (-4000.0, -2000.0, 50.0)

# Object layers, and the cameras' culling masks over them: each camera visits only the renderers it
# draws. Layer 0 (the pads, flowers, drifters, dragonflies and shafts) is the main camera's alone.
DEFAULT_LAYER, POND_LAYER, FLOOR_LAYER, SHAFT_SHAPE_LAYER = 0, 8, 9, 10


def mask(*layers):
    return sum(1 << layer for layer in layers)


def on_layer(node, layer):
    """`node` and every object under it on `layer` (written after the name)."""
    out = {"name": node["name"], "layer": layer}
    out.update((k, v) for k, v in node.items() if k != "name")
    if "children" in out:
        out["children"] = [on_layer(child, layer) for child in out["children"]]
    return out


QUAD = {"positions": [-0.5, -0.5, 0, 0.5, -0.5, 0, 0.5, 0.5, 0, -0.5, 0.5, 0],
        "uvs": [0, 0, 1, 0, 1, 1, 0, 1], "indices": [0, 1, 2, 0, 2, 3]}


def asset(name):
    return {"asset": name}


# ---- koi -----------------------------------------------------------------------------------------

BONES = 5
SPACING = 0.25  # five segments and the tail fin: about 1.7 units nose to fork


def koi(name, seed, orange, black, hero=False, scale=1.0, at=(0, 0), heading=0, pace=1.0, movement="KoiMovement"):
    chain = None
    root = name
    for i in reversed(range(BONES)):
        node = {"name": f"Bone{i}", "transform": {"position": [0 if i == 0 else SPACING * scale, 0, 0]}}
        children = [chain] if chain else [{"name": "TailTip", "transform": {"position": [SPACING * scale, 0, 0]}}]
        if i == 0:
            for side, angle in (("Left", 62), ("Right", 118)):
                children.append({
                    "name": f"Whisker {side}",
                    "transform": {"position": [-0.085 * scale, (0.05 if side == "Left" else -0.05) * scale, 0],
                                  "rotation": [0, 0, angle]},
                    "components": [
                        comp("LineRenderer", _startWidth=WHISKER_WIDTHS[0] * scale, _endWidth=WHISKER_WIDTHS[1] * scale,
                             _pixelPadding=WHISKER_PADDING,
                             _material=asset("KoiWhisker"),
                             _startColor=colour(0.9, 0.85, 0.75, 0), _endColor=colour(0.9, 0.85, 0.75, 0),
                             _sortingOrder=1),
                        comp("WhiskerAnimator",
                             _whiskerRenderer={"object": f"{root}/Bone0/Whisker {side}", "component": "LineRenderer"},
                             _segments=5, _whiskerLength=0.14 * scale, _lengthTolerance=0.1,
                             # Stiff at the root and a little freer at the tip: they droop back as
                             # the fish swims and sway with its head, without curling into hooks.
                             _whiskerTensionCurve=linear(0, 0.86, 1, 0.72),
                             _surfaceColor=colour(0.92, 0.86, 0.74, 0.7), _deepColor=colour(0.1, 0.28, 0.3, 0.4),
                             _maxTilt=0.6),
                    ],
                })
        node["children"] = children
        chain = node
    # Paths inside a template start at its root object.
    bones = [name + "/" + "/".join(f"Bone{j}" for j in range(i + 1)) for i in range(BONES)]
    tip = bones[-1] + "/TailTip"
    # The fish and their whiskers are what the trail camera captures, so they share the water's layer.
    return on_layer({
        "name": name,
        # Spread over the pond, so the first fish surface apart from each other.
        "transform": {"position": [at[0], at[1], 0], "rotation": [0, 0, heading]},
        "components": [
            comp("FishMovement", _root=name, _settings={"asset": movement}),
            {"type": "MeshRenderer", "fields": {"_sortingOrder": 0, "_material": asset("KoiFish")}},
            comp("KoiBodySkin", _bones=bones, _tailTip=tip,
                 _renderer={"object": name, "component": "MeshRenderer"},
                 _bodyWidth=0.44 * scale, _seed=seed, _orange=orange, _black=black, _hero=hero),
            comp("FishAnimator",
                 _fishMovement={"object": name, "component": "FishMovement"},
                 _whiskers=[{"object": f"{name}/Bone0/Whisker Left", "component": "WhiskerAnimator"},
                            {"object": f"{name}/Bone0/Whisker Right", "component": "WhiskerAnimator"}],
                 _bones=bones, _minSpeed=0.3, _maxSpeed=1.2,
                 _oscillationAmplitudeMin=7, _oscillationAmplitudeMax=16,
                 # Each fish beats at its own pace and starts at its own point of the beat, so a
                 # group never swims in lockstep.
                 _oscillationSpeedMin=round(0.7 * pace, 3), _oscillationSpeedMax=round(2.2 * pace, 3),
                 _timer=round((seed * 3.7) % 1.0, 3),
                 _boneRotateSpeedMin=3, _boneRotateSpeedMax=9, _minFishiness=0.55, _maxFishiness=0.7,
                 _depthAnimationCurve=[key(0, 0), key(1, 1)],
                 _tiltAnimationCurve=[key(0, 0), key(0.5, 1), key(1, 0)],
                 _spriteRenderer={"object": name, "component": "MeshRenderer"},
                 _tiltAmount=0.6, _tailRipplePosition=tip,
                 _tailFlickTurnThreshold=170, _tailFlickForwardThreshold=18, _turnThresholdDuration=0.6,
                 _velocityThreshold=0.35, _depthThreshold=0.35),
        ],
        "children": [chain],
    }, POND_LAYER)


KOI = [
    ("Kohaku", 0.13, 0.55, 0.0, (-4.5, 1.5), 1.0, "KoiMovement"),
    ("Showa", 0.71, 0.45, 0.75, (3.5, -2.0), 0.9, "KoiMovementBrisk"),
    ("Ogon", 0.37, 1.0, 0.0, (0.5, 2.5), 1.1, "KoiMovementCalm"),
    ("Shiro", 0.52, 0.0, 0.45, (-2.0, -2.5), 0.95, "KoiMovementCalm"),
    ("Tancho", 0.91, 0.15, 0.1, (5.0, 2.0), 1.05, "KoiMovementBrisk"),
    ("Sanke", 0.24, 0.5, 0.4, (-5.5, -1.0), 0.92, "KoiMovement"),
]
HERO = ("Golden", 0.6, 0.0, 0.0, (1.5, -0.5), 0.85, "KoiMovementCalm")

# The same tuning at three cruising speeds, so fish that meet do not swim on side by side.
MOVEMENT_VARIANTS = {"KoiMovement": 1.0, "KoiMovementCalm": 0.86, "KoiMovementBrisk": 1.14}

# ---- dragonfly -----------------------------------------------------------------------------------

DRAGONFLY = {
    "name": "Dragonfly",
    "transform": {"position": [0, 0, -1], "scale": 0.55},
    "components": [
        {"type": "SpriteRenderer", "fields": {"_sortingOrder": 40}},
        comp("DragonflyErraticMovement", MaximumSpeed=3.2, MaximumDistance=6, Acceleration=2.2, StopDistance=0.35,
             RotateSpeed=220, RedirectMinInterval=0.3, RedirectMaxInterval=0.9, RedirectAmount=35),
        comp("DragonflyAnimator", _spriteRenderer={"object": "Dragonfly", "component": "SpriteRenderer"},
             _buzzDuration=0.08, _buzzIntervalMin=1.2, _buzzIntervalMax=3.5, _doubleBuzzChance=0.4),
        comp("DragonflyBoidForce"),
        comp("KoiArt", _kind="Dragonfly"),
    ],
}

# ---- scenery -------------------------------------------------------------------------------------


def floating(name, kind, x, y, size, angle, order, tint=None, noise=0.25, turn=14, speed=0.05, spin=0.0):
    comps = [{"type": "SpriteRenderer", "fields": {"_sortingOrder": order}},
             comp("KoiArt", _kind=kind, **({"_tint": tint} if tint else {})),
             comp("PositionPerlinNoise", _positionNoiseAmount=noise, _rotationNoiseAmount=turn, _noiseSpeed=speed)]
    if spin:
        comps.append(comp("Rotate", _rotateSpeed=spin))
    return {"name": name, "transform": {"position": [x, y, -0.2], "rotation": [0, 0, angle], "scale": size},
            "components": comps}


def cluster(prefix, cx, cy, rng, pads, flowers):
    out = []
    for i in range(pads):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(0.2, 1.6)
        # Each pad its own layer, so overlaps are drawn in one fixed order; they wander and turn
        # enough to be seen doing it over twenty seconds.
        out.append(floating(f"{prefix} Pad {i}", "LilyPad", cx + r * math.cos(a), cy + r * math.sin(a),
                            rng.uniform(1.0, 1.8), rng.uniform(0, 360), 2 + i,
                            tint=colour(rng.uniform(0.8, 1.05), rng.uniform(0.9, 1.05), rng.uniform(0.8, 1.0)),
                            noise=0.7, turn=50, speed=0.07))
    for i in range(flowers):
        a = rng.uniform(0, 2 * math.pi)
        out.append(floating(f"{prefix} Flower {i}", "LilyFlower", cx + 0.6 * math.cos(a), cy + 0.6 * math.sin(a),
                            rng.uniform(0.55, 0.75), rng.uniform(0, 360), 10 + i, noise=0.7, turn=30, speed=0.06))
    return out


def drifters(prefix, rng, leaves, petals):
    out = []
    for i in range(leaves):
        out.append(floating(f"{prefix} Leaf {i}", "Leaf", rng.uniform(1, W - 1), rng.uniform(1, H - 1),
                            rng.uniform(0.35, 0.55), rng.uniform(0, 360), 12, noise=0.9, spin=rng.uniform(-4, 4)))
    for i in range(petals):
        out.append(floating(f"{prefix} Petal {i}", "Petal", rng.uniform(1, W - 1), rng.uniform(1, H - 1),
                            rng.uniform(0.2, 0.3), rng.uniform(0, 360), 12, noise=0.7, spin=rng.uniform(-8, 8)))
    return out


def attractor(name, x, y, radius, radial, around):
    return {"name": name, "transform": {"position": [x, y, 0]},
            "components": [comp("RadialAttractForce", _radius=radius, _radialPower=radial,
                                _perpendicularPower=around, _distanceCurve=[key(0, 0), key(0.5, 1), key(1, 0)])]}


def wanderer(name, x, y):
    # A point that roams the whole pond over a minute or two and draws the fish gently after it, so an
    # empty room still sees them everywhere; a visitor's pull is many times stronger.
    return {"name": name, "transform": {"position": [x, y, 0]},
            "components": [comp("PositionPerlinNoise", _positionNoiseAmount=26, _rotationNoiseAmount=0, _noiseSpeed=0.05),
                           comp("DragonflyBoidForce", ForceSettings={"Radius": 100, "Power": 0.3})]}


def layout(name, seed, clusters, forces):
    rng = random.Random(seed)
    children = [wanderer("Wanderer", W / 2, H / 2)]
    for i, (cx, cy, pads, flowers) in enumerate(clusters):
        children += cluster(f"Cluster {i}", cx, cy, rng, pads, flowers)
    children += drifters("Drift", rng, 4, 7)
    children += [attractor(f"Current {i}", *f) for i, f in enumerate(forces)]
    return {"name": name, "active": False, "children": children}


# ---- scene ---------------------------------------------------------------------------------------


def offscreen_quad(name, at, size, material, target, layer):
    """A quad of `size` world units at `at` on `layer` and the camera that draws only that layer, into
    `target`, before the cameras that read it."""
    x, y, z = at
    centre = [x + size[0] / 2, y + size[1] / 2]
    return [{"name": name, "layer": layer, "transform": {"position": [*centre, z], "scale": [size[0], size[1], 1]},
             "components": [{"type": "MeshRenderer", "fields": {"_mesh": asset("KoiQuad"),
                                                                 "_material": asset(material)}}]},
            {"name": f"{name} Camera", "transform": {"position": [*centre, z - 10]},
             "components": [comp("Camera", _orthographic=True, _orthographicSize=size[1] / 2, _nearClipPlane=9,
                                 _farClipPlane=11, _depth=-2, _cullingMask=mask(layer),
                                 _targetTexture=asset(target))]}]



def scene():
    return {"objects": [
        {"name": "Main Camera", "transform": {"position": [W / 2, H / 2, -10]},
         "components": [comp("Camera", _orthographic=True, _orthographicSize=5, _allowMSAA=False,
                             _cullingMask=mask(DEFAULT_LAYER, POND_LAYER),
                             _backgroundColor=colour(0.01, 0.03, 0.04))]},
        # Draws the pond's layer alone (the water and the fish), so neither light shafts, pads nor
        # dragonflies paint the floor; its clip range, between the lily pads (z -0.2) and past the water
        # (z 1), says the same in depth.
        {"name": "Trail Camera", "transform": {"position": [W / 2, H / 2, -10]},
         "components": [comp("Camera", _orthographic=True, _orthographicSize=5, _nearClipPlane=9.85,
                             _farClipPlane=11.5, _depth=-1, _cullingMask=mask(POND_LAYER),
                             _backgroundColor=colour(0.01, 0.03, 0.04),
                             _targetTexture=asset("KoiTrailCapture"))]},
        {"name": "Floor Bake", "components": [
            comp("TextureBake", _material=asset("KoiBed"), _target=asset("KoiBedTexture")),
            comp("TextureBake", _material=asset("KoiNoise"), _target=asset("KoiNoiseTexture"))]},
        *offscreen_quad("Floor", FLOOR_AT, (W, H), "KoiFloor", "KoiFloorTexture", FLOOR_LAYER),
        *offscreen_quad("Light Shaft Shape", SHAFT_SHAPE_AT, SHAFT_SHAPE_SIZE, "KoiLightShaftShape",
                        "KoiLightShaftShapeTexture", SHAFT_SHAPE_LAYER),
        {"name": "RadarData", "components": [
            {"type": "RadarData"},
            comp("RadarDataPositionMapper", scalePoint={"x": W, "y": H}),
            comp("RadarDataAccessor", _radarData={"object": "RadarData", "component": "RadarData"},
                 _positionMapper={"object": "RadarData", "component": "RadarDataPositionMapper"}),
        ]},
        {"name": "Water", "layer": POND_LAYER, "transform": {"position": [W / 2, H / 2, 1], "scale": [W, H, 1]},
         "components": [{"type": "MeshRenderer", "fields": {"_sortingOrder": -100, "_mesh": asset("KoiQuad"),
                                                             "_material": asset("KoiWater")}}]},
        {"name": "Background", "components": [
            comp("BackgroundController", _backgroundRenderer={"object": "Floor", "component": "MeshRenderer"},
                 _captureTexture=asset("KoiTrailCapture"), _backgroundTexture=asset("KoiTrailBackground"),
                 _updateInterval=0.1, _baseColor=colour(0.02, 0.07, 0.09))]},
        {"name": "Light Shafts", "transform": {"position": [W / 2, H / 2, -0.5], "scale": [W * 1.6, H * 1.7, 1]},
         "components": [
             {"type": "MeshRenderer", "fields": {"_sortingOrder": 30, "_mesh": asset("KoiQuad"),
                                                 "_material": asset("KoiLightShafts")}},
             comp("GodRaysController", _lightRenderer={"object": "Light Shafts", "component": "MeshRenderer"},
                  _shapeRenderer={"object": "Light Shaft Shape", "component": "MeshRenderer"},
                  _lightColor=colour(1, 0.93, 0.74), _lightIntensity=0.55, _shimmerRate=0.25, _phaseScale=1.3),
             comp("GodRaysTimeOfDay", _godRaysController={"object": "Light Shafts", "component": "GodRaysController"},
                  _timeOfDay=0.58,
                  _colorGradient={"colorKeys": [{"color": colour(1, 0.78, 0.55), "time": 0},
                                                {"color": colour(1, 0.95, 0.8), "time": 0.5},
                                                {"color": colour(1, 0.75, 0.5), "time": 1}]},
                  _intensityCurve=[key(0, 0.3), key(0.5, 0.6), key(1, 0.3)],
                  _shimmerRateCurve=[key(0, 0.2), key(1, 0.2)]),
         ]},
        {"name": "Ripples", "components": [
            # The frame's alone: ripples caught by the trail camera would echo on the floor.
            {"type": "FullScreenPass", "fields": {"_material": asset("KoiRipples"),
                                                  "_camera": {"object": "Main Camera", "component": "Camera"}}},
            comp("RipplePostProcessEffect", _renderer={"object": "Ripples", "component": "FullScreenPass"},
                 _maxRipples=16),
        ]},
        {"name": "Attract Field", "components": [comp(
            # Builds up in well under a second where someone stands, lingers a while after they go,
            # and spreads fast and far (a long decay subtracts little from the spreading tail), so
            # fish across the pond feel which way the visitor is.
            "RadarFieldAccumulator", _radarDataType="DepthSpacialSmoothed", _valueTimeStep=0.1, _attackTime=0.3,
            _decayTime=12, _minValue=0.5, _maxValue=3.0, _valueReponseCurve=linear(0, 0, 1, 1),
            _blurTimeStep=0.02, _blurSigma=1.2)]},
        {"name": "Repel Field", "components": [comp(
            "RadarFieldAccumulator", _radarDataType="VelocityCorrected", _valueTimeStep=0.1, _attackTime=0.8,
            _decayTime=2.5, _minValue=1.0, _maxValue=4.0, _valueReponseCurve=linear(0, 0, 1, 1),
            _blurTimeStep=0.2, _blurSigma=1.2)]},
        {"name": "Pond", "transform": {"position": [W / 2, H / 2, 0]}},
        {"name": "Fish Spawner", "components": [comp(
            "FishSpawner", _normalFishPrefabs=[{"template": n} for n, *_ in KOI], _heroFishPrefab={"template": HERO[0]},
            _fishParent="Pond", _spawnDiveDuration=2.5, _spawnFadeDuration=0.6, _despawnDiveDuration=3.0,
            _despawnFadeDuration=1.5)]},
        {"name": "Director", "components": [comp(
            "FishSceneDirector",
            _fishMovementSettings={"asset": "KoiMovement"},
            _attractField={"object": "Attract Field", "component": "RadarFieldAccumulator"},
            _repelField={"object": "Repel Field", "component": "RadarFieldAccumulator"},
            _themeConfiguration={"asset": "KoiTheme"},
            _backgroundController={"object": "Background", "component": "BackgroundController"},
            _godRaysController={"object": "Light Shafts", "component": "GodRaysController"},
            _sceneryLayouts=["Scenery A", "Scenery B"],
            _fishSpawner={"object": "Fish Spawner", "component": "FishSpawner"},
            _fishCount=6, _fishLowCount=3,
            _fishActivityOnsetCurve=[key(0, 0), key(0.12, 0), key(0.5, 0.35, 0.5, 0.5), key(1, 0.5)],
            _fishActivityDecay=0.05, _fishActivityDelaySeconds=0.6,
            _fishDepthChangeInterval=5, _fishDepthChangeDuration=3.5, _fishUnderwaterChance=0.3,
            _dragonflyPrefab={"template": "Dragonfly"}, _dragonflyCount=3, _dragonflyMinCount=0,
            _dragonflyReturnSeconds=5, _dragonflyActivityRateUp=0.05, _dragonflyVelocityScare=3,
            _dragonflyForceSettings={"Radius": 3, "Power": 0.35},
            _rippleEffect={"object": "Ripples", "component": "RipplePostProcessEffect"},
            _enableFishRipples=True, _minFishRippleSize=0.25, _maxFishRippleSize=0.55,
            _enableDragonflyRipples=True, _dragonflyMoveRippleSize=0.25, _dragonflyStopRippleSize=0.35,
            _enableRandomRipples=True, _randomRippleBounds={"x": 0.5, "y": 0.5, "width": W - 1, "height": H - 1},
            _rippleIntervalMin=2.5, _rippleIntervalMax=5, _rippleSizeMin=0.15, _rippleSizeMax=0.35)],
         "children": [
             {"name": "Fish Boids", "components": [comp("FishBoidController", _settings={"asset": "KoiBoids"})]},
             {"name": "Dragonflies", "components": [comp(
                 "DragonflyController", AvoidRadius=3, _bounds={"x": 0, "y": 0, "width": W, "height": H}, Padding=1.6,
                 SpawnPoint="Director/Dragonflies/Home")],
              "children": [{"name": "Home", "transform": {"position": [-1.5, H - 1.0, 0]}}]},
         ]},
        # Small eddies beside the pads: a circling force also damps a fish's speed inside its radius,
        # so wide ones hold the fish at the pads and the empty pond is only used at its edges.
        layout("Scenery A", 11, [(3.2, 7.4, 7, 2), (14.6, 2.4, 6, 2)], []),
        layout("Scenery B", 23, [(14.2, 7.6, 8, 3), (2.8, 2.2, 5, 1)], []),
    ]}


def movement_entry(name):
    return "records/koi-movement.json" if name == "KoiMovement" else f"records/koi-movement-{name[11:].lower()}.json"


def main():
    assets = [{"name": name, "kind": "shader", "vertex": v, "fragment": f} for name, (v, f) in SHADERS.items()]
    assets += [{"name": name, "kind": "rendertexture", "width": TRAIL_SIZE[0], "height": TRAIL_SIZE[1]}
               for name in ("KoiTrailCapture", "KoiTrailBackground")]
    assets += [{"name": name, "kind": "rendertexture", "width": w, "height": h}
               for name, (w, h) in (("KoiBedTexture", FLOOR_SIZE), ("KoiFloorTexture", FLOOR_SIZE), ("KoiNoiseTexture", NOISE_SIZE),
                                    ("KoiLightShaftShapeTexture", SHAFT_SHAPE_SIZE))]
    for name, (entry, material) in MATERIALS.items():
        write(entry, material)
        assets.append({"name": name, "kind": "material", "entry": entry})
    write("meshes/quad.json", QUAD)
    assets.append({"name": "KoiQuad", "kind": "mesh", "entry": "meshes/quad.json"})
    assets += [
        {"name": "KoiBoids", "kind": "record", "type": "BoidSettings", "entry": "records/koi-boids.json"},
        *[{"name": name, "kind": "record", "type": "FishMovementSettings", "entry": movement_entry(name)}
          for name in MOVEMENT_VARIANTS],
        {"name": "KoiTheme", "kind": "record", "type": "ThemeConfiguration", "entry": "records/koi-theme.json"},
        {"name": "Dragonfly", "kind": "template", "entry": "templates/dragonfly.json"},
    ]
    write("records/koi-boids.json", BOIDS)
    for name, k in MOVEMENT_VARIANTS.items():
        variant = dict(MOVEMENT, WanderSpeed=round(MOVEMENT["WanderSpeed"] * k, 3))
        write(movement_entry(name), variant)
    write("records/koi-theme.json", THEME)
    write("templates/dragonfly.json", DRAGONFLY)
    for name, seed, orange, black, at, pace, movement in KOI:
        write(f"templates/{name.lower()}.json", koi(name, seed, orange, black, at=at, pace=pace, movement=movement))
        assets.append({"name": name, "kind": "template", "entry": f"templates/{name.lower()}.json"})
    write(f"templates/{HERO[0].lower()}.json", koi(HERO[0], HERO[1], HERO[2], HERO[3], hero=True, scale=1.06, at=HERO[4],
                                                   pace=HERO[5], movement=HERO[6]))
    assets.append({"name": HERO[0], "kind": "template", "entry": f"templates/{HERO[0].lower()}.json"})
    write("scenes/Koi.json", scene())
    write("manifest.json", {"name": "koi", "scenes": ["scenes/Koi.json"], "assets": assets})


if __name__ == "__main__":
    main()
