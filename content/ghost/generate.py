#!/usr/bin/env python3
"""Writes the ghost-trail package (shader, textures, materials, scene) into this folder.

Glowing motes orbit a point that follows the viewer over a deep blue-violet night; the camera blends
every frame with its previous output, so each mote draws a trail that fades over about a second.
When the viewer walks, the orbits stream after them. Run it after a change:
    python3 content/ghost/generate.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from authoring import clamp, colour, glow_pixel, ref, smooth, write_json, write_png  # noqa: E402

W, H = 17.8, 10.0


def write(path, data):
    write_json(HERE, path, data)


# Flat-topped lights: a mote moves several pixels a frame, and the trail is its images of successive
# frames, so a broad core keeps them overlapping into a line rather than a row of beads.
write_png(HERE, "textures/glow.png", 64, lambda x, y: glow_pixel(x, y, 64, 2.2))
write_png(HERE, "textures/spark.png", 32, lambda x, y: glow_pixel(x, y, 32, 2.5))


def sky_pixel(x, y, n=256):
    # Night: violet at the top to ink blue, a faint cool haze round the middle.
    u, v = (x + 0.5) / n, (y + 0.5) / n
    top, bottom = (0.075, 0.05, 0.13), (0.02, 0.03, 0.06)
    s = smooth(0.0, 1.0, v)
    c = [top[i] * (1 - s) + bottom[i] * s for i in range(3)]
    haze = math.exp(-(((u - 0.5) / 0.45) ** 2 + ((v - 0.5) / 0.35) ** 2))
    c = [c[i] + (0.01, 0.025, 0.05)[i] * haze for i in range(3)]
    return tuple(int(clamp(ch) * 255 + 0.5) for ch in c) + (255,)


write_png(HERE, "textures/sky.png", 256, sky_pixel)

MATERIALS = {
    "Glow": {"shader": "Particles/Additive", "parameters": {"_MainTex": {"texture": "GlowTexture"}}},
    "Spark": {"shader": "Particles/Additive", "parameters": {"_MainTex": {"texture": "SparkTexture"}}},
}
for name, m in MATERIALS.items():
    write(f"materials/{name.lower()}.json", m)

# Emitters round the field's middle, each throwing motes along the tangent at about the speed of a
# circular orbit (v = sqrt(g r)), so the motes circle the attractor in ellipses instead of falling in.
GRAVITY = 2.2
RINGS = [  # radius, angle of the emitter, colour, size
    (3.2, 90, colour(0.35, 0.85, 1.0, 0.9), 0.22),
    (4.4, 210, colour(1.0, 0.42, 0.78, 0.85), 0.2),
    (2.4, 330, colour(1.0, 0.78, 0.38, 0.9), 0.18),
    (5.2, 20, colour(0.55, 0.6, 1.0, 0.8), 0.16),
]


def emitter(i, r, angle, c, size):
    a = math.radians(angle)
    return {"name": f"Motes {i}", "transform": {"position": [r * math.cos(a), r * math.sin(a), 0],
                                                 "rotation": [0, 0, angle - 180]},
            "components": [{"type": "ParticleSystem", "fields": {
                "_startSpeed": math.sqrt(GRAVITY * r), "_startLifetime": 9, "_fadeSeconds": 1.5,
                "_maxParticles": 90, "_emissionRate": 7, "_shape": "Cone", "_shapeAngle": 14,
                "_shapeRadius": 0.6, "_startSize": size, "_startColor": c,
                "_simulationSpace": "World", "_sortingOrder": 2, "_material": {"asset": "Glow"}}}]}


def dust():
    # Fine, faint specks on the same orbits: the trails read as a swirl rather than a few lines.
    return {"name": "Dust", "transform": {"position": [0, -3.6, 0], "rotation": [0, 0, 90]},
            "components": [{"type": "ParticleSystem", "fields": {
                "_startSpeed": math.sqrt(GRAVITY * 3.6), "_startLifetime": 12, "_fadeSeconds": 2,
                "_maxParticles": 420, "_emissionRate": 35, "_shape": "Cone", "_shapeAngle": 30,
                "_shapeRadius": 2.5, "_startSize": 0.12, "_startColor": colour(0.7, 0.85, 1.0, 0.3),
                "_simulationSpace": "World", "_sortingOrder": 1, "_material": {"asset": "Spark"}}}]}


objects = [
    {"name": "Main Camera", "transform": {"position": [0, 0, -10]}, "components": [
        {"type": "Camera", "fields": {"_orthographic": True, "_orthographicSize": H / 2,
                                      "_backgroundColor": colour(0.03, 0.035, 0.07)}},
        {"type": "GhostBlendScript", "fields": {"contribution": 0.965}}]},
    {"name": "Sky", "transform": {"position": [0, 0, 5], "scale": [W * 1.02, H * 1.02, 1]},
     "components": [{"type": "SpriteRenderer", "fields": {
         "_sprite": {"asset": "Sky", "pixelsPerUnit": 256}, "_sortingOrder": -10}}]},
    {"name": "RadarData", "transform": {"position": [-W / 2, -H / 2, 0]}, "components": [
        {"type": "RadarData"},
        {"type": "RadarDataPositionMapper", "fields": {"scalePoint": {"x": W, "y": H}}}]},
    # The attractor follows the viewer; in an empty room the tracking point rests mid-field.
    {"name": "Attractor", "components": [
        {"type": "TrackCenter", "fields": {"positionMapper": ref("RadarData", "RadarDataPositionMapper")}},
        {"type": "ParticleSystemForceField", "fields": {"_gravity": GRAVITY, "_endRange": 40, "_drag": 0.04}}]},
    *[emitter(i, *ring) for i, ring in enumerate(RINGS)],
    dust(),
]
write("scenes/Ghost.json", {"objects": objects})

write("manifest.json", {
    "name": "ghost",
    "scenes": ["scenes/Ghost.json"],
    "assets": [
        {"name": "Hidden/GhostBlend", "kind": "shader", "vertex": "shaders/fullscreen.vert",
         "fragment": "shaders/ghostblend.frag"},
        {"name": "GlowTexture", "kind": "texture", "entry": "textures/glow.png"},
        {"name": "SparkTexture", "kind": "texture", "entry": "textures/spark.png"},
        {"name": "Sky", "kind": "texture", "entry": "textures/sky.png"},
    ] + [{"name": n, "kind": "material", "entry": f"materials/{n.lower()}.json"} for n in MATERIALS]})
