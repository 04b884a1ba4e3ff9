#!/usr/bin/env python3
"""Writes the physics demo package (textures, scene, templates, controller) into this folder.

Balls of a few sizes drop onto a floor and a ramp and bounce; a flower on the left sways through a
blend of two authored poses. Run it after a change:
    python3 content/physics-demo/generate.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from authoring import key, write_json, write_png  # noqa: E402


def write(path, data):
    write_json(HERE, path, data)


def png(path, size, pixel):
    write_png(HERE, path, size, pixel)


def ball_pixel(x, y, n=64):
    # A disc with a soft rim and a darker band, so that a spinning ball shows its spin.
    cx = cy = (n - 1) / 2
    r = math.hypot(x - cx, y - cy) / (n / 2)
    a = max(0.0, min(1.0, (1 - r) * n / 2))
    shade = 0.62 if abs(x - y) < n * 0.12 else 1.0
    v = int(255 * shade)
    return (v, v, v, int(255 * a))


png("textures/ball.png", 64, ball_pixel)
png("textures/disc.png", 64, lambda x, y: (255, 255, 255, ball_pixel(x, y)[3]))
png("textures/square.png", 8, lambda x, y: (255, 255, 255, 255))


def color(r, g, b, a=1.0):
    return {"r": r, "g": g, "b": b, "a": a}


def sprite(asset, c, order=0, pivot=(0.5, 0.5), ppu=64):
    return {"type": "SpriteRenderer", "fields": {
        "_sprite": {"asset": asset, "pixelsPerUnit": ppu, "pivot": list(pivot)},
        "_color": c, "_sortingOrder": order}}


def hold(path, prop, value):
    return {"path": path, "property": prop, "curve": [key(0, value)]}


palette = {"Orange": color(0.95, 0.55, 0.25), "Green": color(0.35, 0.8, 0.55), "Blue": color(0.4, 0.6, 0.95),
           "Yellow": color(0.95, 0.85, 0.35), "Violet": color(0.85, 0.45, 0.8)}
for name, c in palette.items():
    write(f"templates/ball-{name.lower()}.json", {
        "name": "Ball",
        "components": [
            sprite("BallTexture", c, 2),
            {"type": "SphereCollider", "fields": {"_radius": 0.5, "_bounciness": 0.75, "_friction": 0.4}},
            # Balls of a picture plane: they move in x-y and turn about z only.
            {"type": "Rigidbody", "fields": {"_mass": 1, "_drag": 0.05, "_constraints": 8 | 16 | 32}},
        ]})

# The flower's two poses: bent left and warm, bent right and cool; its head pulses on its own clip.
controller = {
    "parameters": [{"name": "sway", "type": "Float"}],
    "defaultState": "Sway",
    "states": [{
        "name": "Sway",
        "clip": {"length": 2, "curves": [
            {"path": "Stem/Head", "property": "scale.x", "curve": [key(0, 1.6), key(1, 2.0), key(2, 1.6)]},
            {"path": "Stem/Head", "property": "scale.y", "curve": [key(0, 1.6), key(1, 2.0), key(2, 1.6)]}]},
        "blends": [{"parameter": "sway", "poses": [
            {"threshold": -1, "clip": {"curves": [
                hold("Stem", "rotation.z", 28), hold("Stem/Head", "color.r", 1.0),
                hold("Stem/Head", "color.g", 0.45), hold("Stem/Head", "color.b", 0.35)]}},
            {"threshold": 1, "clip": {"curves": [
                hold("Stem", "rotation.z", -28), hold("Stem/Head", "color.r", 0.35),
                hold("Stem/Head", "color.g", 0.6), hold("Stem/Head", "color.b", 1.0)]}}]}],
    }],
    "transitions": [],
}
write("controllers/flower.json", controller)

balls = []
names = list(palette)
for i in range(14):
    size = [0.6, 0.8, 1.0, 0.7][i % 4]
    x = -1.2 + (i % 5) * 1.35 + (0.3 if (i // 5) % 2 else 0)
    y = 1.5 + (i // 5) * 1.6 + (i % 3) * 0.35
    balls.append({"template": f"Ball {names[i % len(names)]}", "name": f"Ball {i}",
                  "transform": {"position": [x, y, 0], "scale": size}})

objects = [
    {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "fields": {
         "_orthographic": True, "_orthographicSize": 5, "_backgroundColor": color(0.06, 0.07, 0.12)}}]},
    {"name": "Floor", "transform": {"position": [0, -4.25, 0], "scale": [16, 0.5, 4]},
     "components": [sprite("Square", color(0.3, 0.32, 0.4), 1, ppu=8),
                    {"type": "BoxCollider", "fields": {"_bounciness": 0.8}}]},
    {"name": "Ramp", "transform": {"position": [5.2, -1.6, 0], "rotation": [0, 0, 25], "scale": [4, 0.3, 4]},
     "components": [sprite("Square", color(0.45, 0.47, 0.55), 1, ppu=8),
                    {"type": "BoxCollider", "fields": {"_bounciness": 0.6}}]},
    {"name": "Wall", "transform": {"position": [8.4, 0, 0], "scale": [0.4, 10, 4]},
     "components": [{"type": "BoxCollider", "fields": {"_bounciness": 0.6}}]},
    {"name": "Left Wall", "transform": {"position": [-2.6, -2.5, 0], "scale": [0.3, 3, 4]},
     "components": [sprite("Square", color(0.45, 0.47, 0.55), 1, ppu=8),
                    {"type": "BoxCollider", "fields": {"_bounciness": 0.6}}]},
    {"name": "Flower", "transform": {"position": [-6, -4, 0]},
     "components": [
         {"type": "Animator", "fields": {"_controller": {"asset": "FlowerController"}}},
         {"type": "AnimatorParameterCurve", "fields": {
             "_parameter": "sway", "_period": 4,
             "_curve": [key(0, -1), key(2, 1), key(4, -1)]}}],
     "children": [{"name": "Stem", "children": [
         {"name": "Stalk", "transform": {"scale": [0.15, 4, 1]},
          "components": [sprite("Square", color(0.35, 0.7, 0.4), 1, pivot=(0.5, 0), ppu=8)]},
         {"name": "Head", "transform": {"position": [0, 4, 0], "scale": 1.6},
          "components": [sprite("Disc", color(1, 1, 1), 3)]}]}]},
]
write("scenes/Demo.json", {"objects": objects + balls})

write("manifest.json", {
    "name": "physics-demo",
    "scenes": ["scenes/Demo.json"],
    "assets": [
        {"name": "BallTexture", "kind": "texture", "entry": "textures/ball.png"},
        {"name": "Square", "kind": "texture", "entry": "textures/square.png"},
        {"name": "Disc", "kind": "texture", "entry": "textures/disc.png"},
    ] + [{"name": f"Ball {n}", "kind": "template", "entry": f"templates/ball-{n.lower()}.json"} for n in palette] + [
        {"name": "FlowerController", "kind": "record", "type": "AnimatorController",
         "entry": "controllers/flower.json"},
    ]})
