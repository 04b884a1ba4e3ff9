#!/usr/bin/env python3
"""Writes the falling-leaves package (textures, meshes, templates, materials, scenes) into this folder.

Autumn leaves drift down over a dusky, softly lit backdrop with slow bokeh. Near leaves are rigid
bodies that tumble as they fall; a walker's sideways steps raise a gust that carries them along,
and it dies down while the viewer stands still. Far leaves are particles turning in 3-D. The second
scene blows the wind toward the side of the room the viewer stands on. Run it after a change:
    python3 content/leaves/generate.py
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from authoring import clamp, colour, ref, smooth, write_json, write_png  # noqa: E402

W, H = 17.8, 10.0  # the world the camera shows
rng = random.Random(1947)


def write(path, data):
    write_json(HERE, path, data)


def asset(name):
    return {"asset": name}


# ---- textures ------------------------------------------------------------------------------------
LEAF = 128
PALETTES = {  # base, edge, vein
    "Amber": ((0.93, 0.58, 0.16), (0.70, 0.30, 0.08), (0.99, 0.80, 0.45)),
    "Rust": ((0.72, 0.22, 0.10), (0.45, 0.10, 0.06), (0.92, 0.50, 0.30)),
    "Ochre": ((0.86, 0.72, 0.26), (0.58, 0.42, 0.12), (0.98, 0.90, 0.58)),
    "Umber": ((0.55, 0.36, 0.18), (0.33, 0.20, 0.10), (0.78, 0.60, 0.38)),
}


def leaf_pixel(pal, seed):
    base, edge, vein = pal
    noise = random.Random(seed)
    spots = [(noise.uniform(-0.3, 0.3), noise.uniform(0.15, 0.85), noise.uniform(0.05, 0.12)) for _ in range(5)]

    def pixel(x, y):
        # Leaf along v (0 stem .. 1 tip), u across; a pointed oval with a short stem.
        u = (x + 0.5) / LEAF * 2 - 1
        v = 1 - (y + 0.5) / LEAF
        t = (v - 0.1) / 0.86
        stem = abs(u) < 0.035 and 0.0 <= v < 0.14
        if 0 < t < 1:
            width = 0.5 * math.sin(math.pi * t) ** 0.75 * (1 - 0.25 * t)
        else:
            width = 0.0
        d = (width - abs(u)) * LEAF / 2  # pixels inside the edge
        a = clamp(d + 0.5)
        if stem:
            a = max(a, 1.0)
        if a <= 0:
            return (0, 0, 0, 0)
        rim = 1 - smooth(0.0, 0.55, (width - abs(u)) / max(width, 1e-3))
        c = [base[i] * (1 - rim) + edge[i] * rim for i in range(3)]
        # Midrib and side veins, lighter; a few darker blotches of age.
        midrib = 1 - smooth(0.008, 0.03, abs(u))
        phase = (t * 7 - abs(u) * 5) % 1.0
        side = (1 - smooth(0.0, 0.1, abs(phase - 0.5) - 0.4)) * smooth(0.04, 0.1, abs(u)) * 0.5
        veins = clamp(midrib + side * (1 - rim))
        c = [c[i] * (1 - veins * 0.55) + vein[i] * veins * 0.55 for i in range(3)]
        for sx, sy, sr in spots:
            k = 1 - smooth(sr * 0.4, sr, math.hypot(u - sx, t - sy))
            c = [c[i] * (1 - 0.35 * k) for i in range(3)]
        if stem and a >= 1 and width - abs(u) <= 0:
            c = [edge[i] * 0.8 for i in range(3)]
        return tuple(int(clamp(ch) * 255 + 0.5) for ch in c) + (int(a * 255 + 0.5),)
    return pixel


for i, (name, pal) in enumerate(PALETTES.items()):
    write_png(HERE, f"textures/leaf-{name.lower()}.png", LEAF, leaf_pixel(pal, i))


def backdrop_pixel(x, y, n=256):
    # Dusk: plum at the top to umber-black below, a warm glow low on the left.
    u, v = (x + 0.5) / n, (y + 0.5) / n
    top, bottom = (0.15, 0.09, 0.13), (0.045, 0.035, 0.04)
    s = smooth(0.0, 1.0, v)
    c = [top[i] * (1 - s) + bottom[i] * s for i in range(3)]
    glow = math.exp(-(((u - 0.22) / 0.35) ** 2 + ((v - 0.72) / 0.3) ** 2))
    warm = (0.20, 0.09, 0.035)
    c = [c[i] + warm[i] * glow for i in range(3)]
    vign = 1 - 0.35 * smooth(0.35, 0.75, math.hypot(u - 0.5, v - 0.5))
    return tuple(int(clamp(ch * vign) * 255 + 0.5) for ch in c) + (255,)


write_png(HERE, "textures/backdrop.png", 256, backdrop_pixel)


def bokeh_pixel(x, y, n=64):
    # A defocused light: a flat disc with a slightly brighter rim.
    r = math.hypot(x + 0.5 - n / 2, y + 0.5 - n / 2) / (n / 2 - 1)
    a = clamp((1 - r) * n / 4) * (0.55 + 0.45 * smooth(0.6, 0.95, r))
    return (255, 255, 255, int(a * 255 + 0.5))


write_png(HERE, "textures/bokeh.png", 64, bokeh_pixel)

# ---- meshes ----------------------------------------------------------------------------------------
# The plane the near leaves start on: a curtain of scattered points over the whole view and a band
# above it, so the first leaves are already spread over the screen. It is never drawn.
points = []
for i in range(160):
    points += [rng.uniform(-W / 2 + 0.4, W / 2 - 0.4), rng.uniform(-11.5, 0.0), rng.uniform(-1.0, 1.0)]
write("meshes/leaf-plane.json", {"positions": points, "indices": []})

# ---- materials -------------------------------------------------------------------------------------
MATERIALS = {
    "Bokeh": {"shader": "Particles/Additive", "parameters": {"_MainTex": {"texture": "BokehTexture"}}},
}
for name in PALETTES:
    MATERIALS[f"Far {name}"] = {"shader": "Particles/Alpha",
                                "parameters": {"_MainTex": {"texture": f"Leaf {name} Texture"}}}
for name, m in MATERIALS.items():
    write(f"materials/{name.lower().replace(' ', '-')}.json", m)

# ---- templates -------------------------------------------------------------------------------------
for i, name in enumerate(PALETTES):
    write(f"templates/leaf-{name.lower()}.json", {
        "name": f"Leaf {name}",
        "components": [
            {"type": "SpriteRenderer", "fields": {
                "_sprite": {"asset": f"Leaf {name} Texture", "pixelsPerUnit": 150 + 12 * i, "pivot": [0.5, 0.5]},
                "_color": colour(1, 1, 1), "_sortingOrder": 5}},
            # A leaf is mostly air resistance: heavy drag, slow spin decay, so a gust's spin lasts.
            # Light leaves catch the gust and run ahead; heavy ones lag and drop sooner.
            {"type": "Rigidbody", "fields": {"_mass": 0.6 + 0.3 * i, "_drag": 2.4 + 0.8 * i, "_angularDrag": 0.08}},
        ]})


# ---- scenes ----------------------------------------------------------------------------------------
def camera():
    return {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
            "components": [{"type": "Camera", "fields": {
                "_orthographic": True, "_orthographicSize": H / 2,
                "_backgroundColor": colour(0.05, 0.04, 0.05)}}]}


def backdrop():
    return {"name": "Backdrop", "transform": {"position": [0, 0, 5], "scale": [W * 1.02, H * 1.02, 1]},
            "components": [{"type": "SpriteRenderer", "fields": {
                "_sprite": {"asset": "Backdrop", "pixelsPerUnit": 256}, "_sortingOrder": -10}}]}


def particles(name, position, fields, rotation=None):
    t = {"position": position}
    if rotation:
        t["rotation"] = rotation
    return {"name": name, "transform": t, "components": [{"type": "ParticleSystem", "fields": fields}]}


def bokeh():
    # Slow, out-of-focus lights rising through the dusk: the room is never still.
    common = {"_startSpeed": 0.12, "_startLifetime": 26, "_fadeSeconds": 6, "_maxParticles": 40,
              "_shape": "Sphere", "_shapeRadius": 9, "_simulationSpace": "World", "_sortingOrder": -5,
              "_material": asset("Bokeh"), "_externalForces": False}
    return [
        particles("Bokeh Large", [0, 0, 3], dict(common, _startSize=1.5, _emissionRate=0.9,
                                                 _startColor=colour(1.0, 0.55, 0.25, 0.07))),
        particles("Bokeh Small", [0, 0, 3], dict(common, _startSize=0.7, _emissionRate=1.3,
                                                 _startColor=colour(1.0, 0.72, 0.42, 0.11))),
    ]


def far_leaves(force=0.0):
    # Small, dimmed leaves far behind, each turning on its own axes.
    out = []
    for i, name in enumerate(PALETTES):
        out.append(particles(f"Far Leaves {name}", [0, H / 2 + 0.8, 2], {
            "_startSpeed": 0.5 + 0.1 * i, "_startLifetime": 24, "_fadeSeconds": 2.5, "_maxParticles": 60,
            "_emissionRate": 0.9, "_shape": "Cone", "_shapeRadius": W / 2 + 1.5, "_shapeAngle": 12,
            "_startSize": 0.26 + 0.04 * i, "_startColor": colour(0.62, 0.52, 0.50, 0.85),
            "_startRotation3DEnabled": True, "_startRotation3DRandom": {"x": 180, "y": 180, "z": 180},
            "_startAngularSpeed": {"x": 140, "y": 110, "z": 60},
            "_forceEnabled": True, "_force": {"x": force, "y": 0, "z": 0},
            "_simulationSpace": "World", "_sortingOrder": 1, "_material": asset(f"Far {name}"),
            "_externalForces": False}, rotation=[0, 0, 180]))
    return out


def radar():
    # The field spans the view: (0, 0) bottom left, (1, 1) top right.
    return {"name": "RadarData", "transform": {"position": [-W / 2, -H / 2, 0]}, "components": [
        {"type": "RadarData"},
        {"type": "RadarDataPositionMapper", "fields": {"scalePoint": {"x": W, "y": H}}}]}


def plane():
    return {"name": "Leaf Plane", "transform": {"position": [0, H / 2 + 1.5, 0]},
            "components": [{"type": "MeshRenderer", "fields": {"_mesh": asset("LeafPlane")}}]}


def near_leaves(name, wind_manager, count):
    return {"name": name, "components": [{"type": "SceneControllerLeavesClose", "fields": {
        "prefabToSpawn": {"template": f"Leaf {list(PALETTES)[0]}"}, "numberOfPrefabs": count,
        "planeTransform": {"object": "Leaf Plane"}, "xBoundary": W / 2 + 1.2, "respawnZLength": 1.0,
        "RespawnHeight": H / 2 + 0.6, "WindSpeedMaxDelta": 8, "WindWindDownSpeed": 0.8,
        "LeafWindManager": wind_manager,
        "positionMapper": ref("RadarData", "RadarDataPositionMapper"), "algo": "TemporalSpacialSmooth"}}]}


def wind():
    return {"name": "Wind", "components": [{"type": "WindManager", "fields": {
        "windDirection": {"x": 1, "y": 1, "z": 0}, "windForceLeftRight": 0, "windForceUpMultiplier": 0.45,
        "spinAxis": {"x": 0.35, "y": 1, "z": 0.6}, "spinForce": 6, "dynamicRigidbodies": True}}]}


# One controller per leaf colour, so the near leaves mix all four.
def near_leaf_groups(wind_manager):
    groups = []
    for i, name in enumerate(PALETTES):
        g = near_leaves(f"Near Leaves {name}", wind_manager if i == 0 else None, 14)
        g["components"][0]["fields"]["prefabToSpawn"] = {"template": f"Leaf {name}"}
        if i:
            del g["components"][0]["fields"]["LeafWindManager"]
        groups.append(g)
    return groups


close = [camera(), backdrop(), *bokeh(), *far_leaves(0.04), radar(), plane(), wind(),
         *near_leaf_groups(ref("Wind", "WindManager"))]
write("scenes/LeavesClose.json", {"objects": close})

# The second scene: the wind blows toward the side of the room the viewer stands on (the field's
# middle is calm), the far leaves with it.
side = [camera(), backdrop(), *bokeh(), *far_leaves(),
        {"name": "RadarData", "transform": {"position": [-0.9, 0, 0]}, "components": [
            {"type": "RadarData"},
            {"type": "RadarDataPositionMapper", "fields": {"scalePoint": {"x": 1.8, "y": 1}}}]},
        {"name": "Track", "components": [{"type": "TrackCenter", "fields": {
            "positionMapper": ref("RadarData", "RadarDataPositionMapper")}}]},
        {"name": "Far Leaves", "components": [{"type": "LeafParticles", "fields": {
            "LeavesPS": ref("Far Leaves Amber", "ParticleSystem"), "ForceMultiplier": 0.04}}]},
        plane(), wind(),
        {"name": "Leaves", "components": [{"type": "SceneControllerLeaves", "fields": {
            "LeafWindManager": ref("Wind", "WindManager"), "BackgroundLeaves": ref("Far Leaves", "LeafParticles"),
            "trackCenter": ref("Track", "TrackCenter")}}]},
        *near_leaf_groups(None)]
for g in side:
    if g["name"].startswith("Near Leaves"):
        g["components"][0]["fields"].pop("LeafWindManager", None)
        g["components"][0]["fields"]["positionMapper"] = ref("RadarData", "RadarDataPositionMapper")
write("scenes/LeavesSide.json", {"objects": side})

write("manifest.json", {
    "name": "leaves",
    "scenes": ["scenes/LeavesClose.json", "scenes/LeavesSide.json"],
    "assets": [
        {"name": "Backdrop", "kind": "texture", "entry": "textures/backdrop.png"},
        {"name": "BokehTexture", "kind": "texture", "entry": "textures/bokeh.png"},
        {"name": "LeafPlane", "kind": "mesh", "entry": "meshes/leaf-plane.json"},
    ] + [{"name": f"Leaf {n} Texture", "kind": "texture", "entry": f"textures/leaf-{n.lower()}.png"} for n in PALETTES]
      + [{"name": n, "kind": "material", "entry": f"materials/{n.lower().replace(' ', '-')}.json"} for n in MATERIALS]
      + [{"name": f"Leaf {n}", "kind": "template", "entry": f"templates/leaf-{n.lower()}.json"} for n in PALETTES]})
