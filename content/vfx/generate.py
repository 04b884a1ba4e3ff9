#!/usr/bin/env python3
"""Writes the particle-effects package (shader, textures, materials, templates, scene) into this folder.

A deep-blue night full of fine drifting light: columns of glowing dust that shrink where someone
stands, a cluster of soap-bubble lights steered by an unseen field, and sparks thrown where the
radar sees fast movement. A full-screen pass adds a soft halo. Run it after a change:
    python3 content/vfx/generate.py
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


def asset(name):
    return {"asset": name}


write_png(HERE, "textures/glow.png", 64, glow_pixel)
write_png(HERE, "textures/mote.png", 16, lambda x, y: glow_pixel(x, y, 16, 5.0))


def ring_pixel(x, y, n=128):
    # A bubble: a thin bright rim, a faint fill and a highlight on the upper left.
    r = math.hypot(x + 0.5 - n / 2, y + 0.5 - n / 2) / (n / 2 - 2)
    rim = 0.75 * math.exp(-((r - 0.92) / 0.035) ** 2)
    fill = 0.05 * smooth(0.2, 0.9, r) * (1 - smooth(0.9, 0.96, r))
    hx, hy = (x + 0.5) / n - 0.34, (y + 0.5) / n - 0.32
    glint = 0.5 * math.exp(-(hx * hx + hy * hy) / 0.004) * (1 - smooth(0.8, 0.9, r))
    a = clamp(rim + fill + glint) * (1 - smooth(0.97, 1.0, r))
    return (255, 255, 255, int(a * 255 + 0.5))


write_png(HERE, "textures/ring.png", 128, ring_pixel)


def night_pixel(x, y, n=256):
    u, v = (x + 0.5) / n, (y + 0.5) / n
    top, bottom = (0.02, 0.04, 0.10), (0.01, 0.015, 0.04)
    s = smooth(0.0, 1.0, v)
    c = [top[i] * (1 - s) + bottom[i] * s for i in range(3)]
    aurora = math.exp(-((v - 0.3 - 0.06 * math.sin(u * 5.0)) / 0.12) ** 2) * 0.6
    c = [c[i] + (0.0, 0.035, 0.05)[i] * aurora for i in range(3)]
    return tuple(int(clamp(ch) * 255 + 0.5) for ch in c) + (255,)


write_png(HERE, "textures/night.png", 256, night_pixel)

MATERIALS = {
    "Glow": {"shader": "Particles/Additive", "parameters": {"_MainTex": {"texture": "GlowTexture"}}},
    "Mote": {"shader": "Particles/Additive", "parameters": {"_MainTex": {"texture": "MoteTexture"}}},
    "Bubble": {"shader": "Particles/Additive", "parameters": {"_MainTex": {"texture": "RingTexture"}}},
    "Halo": {"shader": "VFX/Glow", "parameters": {"_GlowStrength": 0.6, "_GlowRadius": 7, "_Vignette": 0.35}},
}
for name, m in MATERIALS.items():
    write(f"materials/{name.lower()}.json", m)

# The bubble: a ring sprite on a sphere body that floats (no gravity) and bumps into the others.
write("templates/bubble.json", {
    "name": "Bubble 0",
    "components": [
        {"type": "SpriteRenderer", "fields": {"_sprite": {"asset": "RingTexture", "pixelsPerUnit": 128},
                                              "_material": asset("Bubble"), "_sortingOrder": 4}},
        # Nearly elastic and undamped: in the field's pull the bubbles keep swinging through each other's
        # way instead of settling into a packed cluster.
        {"type": "SphereCollider", "fields": {"_radius": 0.5, "_bounciness": 0.95, "_friction": 0.0}},
        {"type": "Rigidbody", "fields": {"_mass": 1, "_drag": 0.0, "_angularDrag": 0.5, "_useGravity": False,
                                         "_constraints": 8}},
    ]})

DUST_COLUMNS = 6
DUST = [colour(0.45, 0.75, 1.0, 0.55), colour(0.6, 0.55, 1.0, 0.5), colour(0.35, 0.95, 0.85, 0.5)]


def dust(i):
    # One column of fine rising dust; its DepthScale shrinks it where the depth map shows someone.
    x = -W / 2 + (i + 0.5) * W / DUST_COLUMNS
    return {"name": f"Dust {i}", "transform": {"position": [x, -H / 2 - 0.3, 1]}, "components": [
        {"type": "ParticleSystem", "fields": {
            "_startSpeed": 0.8, "_startLifetime": 14, "_fadeSeconds": 3, "_maxParticles": 520,
            "_emissionRate": 36, "_shape": "Cone", "_shapeAngle": 8, "_shapeRadius": W / DUST_COLUMNS * 0.6,
            "_startSize": 0.1, "_startColor": DUST[i % len(DUST)], "_simulationSpace": "World",
            "_sortingOrder": 1, "_material": asset("Mote"), "_externalForces": False}},
        {"type": "DepthScale", "fields": {
            "LeavesPS": ref(f"Dust {i}", "ParticleSystem"), "map": ref("Maps/Depth", "DepthSpatialSmoothMap"),
            "positionMapper": ref("RadarData", "RadarDataPositionMapper"), "scaleDown": 0.25}}]}


def sparks(name, fields):
    ps = {"_startSpeed": 2.2, "_startLifetime": 1.4, "_fadeSeconds": 0.5, "_maxParticles": 500,
          "_emissionRate": 0, "_shape": "Circle", "_shapeRadius": 0.3, "_startSize": 0.2,
          "_startColor": colour(1.0, 0.75, 0.45, 0.9), "_simulationSpace": "World", "_sortingOrder": 6,
          "_material": asset("Glow"), "_playOnAwake": True, "_externalForces": False}
    ps.update(fields)
    return ps


objects = [
    {"name": "Main Camera", "transform": {"position": [0, 0, -10]}, "components": [
        {"type": "Camera", "fields": {"_orthographic": True, "_orthographicSize": H / 2,
                                      "_backgroundColor": colour(0.015, 0.025, 0.06)}}]},
    {"name": "Halo", "components": [{"type": "SSGhostBlitFeature", "fields": {"settings": {
        "IsEnabled": True, "WhenToInsert": "AfterRendering", "MaterialToBlit": asset("Halo")}}}]},
    {"name": "Night", "transform": {"position": [0, 0, 5], "scale": [W * 1.02, H * 1.02, 1]},
     "components": [{"type": "SpriteRenderer", "fields": {
         "_sprite": {"asset": "Night", "pixelsPerUnit": 256}, "_sortingOrder": -10}}]},
    # The emitters need the radar owner to find the fast-moving blocks.
    {"name": "RadarData", "transform": {"position": [-W / 2, -H / 2, 0]}, "components": [
        {"type": "RadarData", "fields": {"labelVelocityBlocks": True}},
        {"type": "RadarDataPositionMapper", "fields": {"scalePoint": {"x": W, "y": H}}}]},
    {"name": "Maps", "children": [
        {"name": "Depth", "components": [{"type": "DepthSpatialSmoothMap", "fields": {
            "positionMapper": ref("RadarData", "RadarDataPositionMapper")}}]}]},
    *[dust(i) for i in range(DUST_COLUMNS)],
    # The bubbles ride the particles of this system; their glow is the particles themselves.
    {"name": "Bubbles", "components": [
        {"type": "ParticleSystem", "fields": {"_startSize": 1.3, "_startColor": colour(0.5, 0.8, 1.0, 0.1),
                                              "_playOnAwake": False, "_sortingOrder": 3,
                                              "_material": asset("Glow")}},
        {"type": "RigidBodyToParticle", "fields": {
            "rigidObject": {"template": "Bubble 0"}, "particlesToGenerate": 14, "useFixedZ": True,
            "fixedZ": 0, "objectScale": 0.8, "maxVelocity": 1.1,
            "colors": [colour(0.55, 0.85, 1.0, 0.85), colour(0.75, 0.6, 1.0, 0.85), colour(0.4, 1.0, 0.85, 0.85)]}}]},
    # The field the bubble particles fall toward, kept near the first bubble and at the viewer's depth.
    {"name": "Track", "components": [{"type": "TrackCenter", "fields": {
        "positionMapper": ref("RadarData", "RadarDataPositionMapper")}}],
     "children": [{"name": "Sparks", "components": [
         {"type": "ParticleSystem", "fields": sparks("Sparks", {})},
         {"type": "EmitByVelocityMap", "fields": {"emitInterval": 0.1}}]}]},
    {"name": "Affector", "components": [
        {"type": "ParticleSystemForceField", "fields": {"_gravity": 0.3, "_endRange": 40, "_drag": 0.0}},
        {"type": "AffectorMover", "fields": {"trackCenter": ref("Track", "TrackCenter")}}]},
    {"name": "Global Sparks", "components": [
        {"type": "ParticleSystem", "fields": sparks("Global Sparks", {
            # The emitter sizes these by the block's speed (a quarter of it): a faint, small-cored
            # light keeps a fast block's burst from flaring.
            "_startSpeed": 1.2, "_startSize": 0.14, "_startColor": colour(0.55, 0.85, 1.0, 0.3),
            "_material": asset("Mote")})},
        {"type": "EmitGlobalByVelocityMap", "fields": {
            "emitInterval": 0.1, "positionMapper": ref("RadarData", "RadarDataPositionMapper")}}]},
]
write("scenes/Vfx.json", {"objects": objects})

write("manifest.json", {
    "name": "vfx",
    "scenes": ["scenes/Vfx.json"],
    "assets": [
        {"name": "VFX/Glow", "kind": "shader", "vertex": "shaders/fullscreen.vert", "fragment": "shaders/glow.frag"},
        {"name": "GlowTexture", "kind": "texture", "entry": "textures/glow.png"},
        {"name": "MoteTexture", "kind": "texture", "entry": "textures/mote.png"},
        {"name": "RingTexture", "kind": "texture", "entry": "textures/ring.png"},
        {"name": "Night", "kind": "texture", "entry": "textures/night.png"},
        {"name": "Bubble 0", "kind": "template", "entry": "templates/bubble.json"},
    ] + [{"name": n, "kind": "material", "entry": f"materials/{n.lower()}.json"} for n in MATERIALS]})
