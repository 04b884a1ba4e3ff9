#!/usr/bin/env python3
"""Writes the triangle field package: a floor of painted triangular tiles seen from above at an
angle; a point wanders over it and the tiles near it lean away and rise, like a field of cards
stirred by a hand.
    python3 content/triangles/generate.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from authoring import write_json  # noqa: E402

SIDE = 0.8
COLS, ROWS = 40, 20


def write(path, data):
    write_json(HERE, path, data)


def triangle(flip):
    """One tile in the x-z plane, its centroid at the origin; `flip` points it the other way."""
    h = SIDE * math.sqrt(3) / 2
    z0, z1 = (-h / 3, 2 * h / 3) if not flip else (h / 3, -2 * h / 3)
    return {"positions": [-SIDE / 2, 0, z0, SIDE / 2, 0, z0, 0, 0, z1], "uvs": [0, 0, 1, 0, 0.5, 1],
            "indices": [0, 1, 2]}


def main():
    write("meshes/up.json", triangle(False))
    write("meshes/down.json", triangle(True))
    write("materials/tiles.json", {"shader": "Tiles", "parameters": {}})
    h = SIDE * math.sqrt(3) / 2
    pieces = []
    for row in range(ROWS):
        for col in range(COLS):
            flip = (row + col) % 2 == 1
            x = (col - (COLS - 1) / 2) * SIDE / 2
            z = (row - (ROWS - 1) / 2) * h + (h / 6 if flip else -h / 6)
            pieces.append({
                "name": f"Tile {row} {col}", "transform": {"position": [round(x, 4), 0, round(z, 4)]},
                "components": [
                    {"type": "MeshRenderer", "fields": {"_mesh": {"asset": "Down" if flip else "Up"},
                                                        "_material": {"asset": "TilesMaterial"}}},
                    {"type": "BoxCollider", "fields": {"_size": [SIDE * 0.5, 0.05, h * 0.5]}}]})
    camera = {"name": "Main Camera", "transform": {"position": [0, 6.2, -6.8], "rotation": [48, 0, 0]},
              "components": [{"type": "Camera", "fields": {
                  "_orthographic": False, "_fieldOfView": 50,
                  "_backgroundColor": {"r": 0.93, "g": 0.9, "b": 0.84, "a": 1}}}]}
    # The point circles the field slowly, a little above it.
    orbit = {"name": "Orbit", "transform": {"position": [0, 0.4, 0], "rotation": [90, 0, 0]},
             "components": [{"type": "Rotate", "fields": {"_rotateSpeed": 9}}],
             "children": [{"name": "Point", "transform": {"position": [3.0, 0, 0]}}]}
    field = {"name": "Field", "components": [{"type": "TriangleFieldSceneController", "fields": {
        "AffectingPoint": {"object": "Orbit/Point"}, "SphereCastRadius": 2.6, "MaxColliders": 60,
        "MaxTiltAngle": 38, "MaxHeight": 0.7}}]}
    write("scenes/Triangles.json", {"objects": [camera, orbit, field] + pieces})
    write("manifest.json", {"name": "triangles", "scenes": ["scenes/Triangles.json"], "assets": [
        {"name": "Tiles", "kind": "shader", "vertex": "shaders/tiles.vert", "fragment": "shaders/tiles.frag"},
        {"name": "TilesMaterial", "kind": "material", "entry": "materials/tiles.json"},
        {"name": "Up", "kind": "mesh", "entry": "meshes/up.json"},
        {"name": "Down", "kind": "mesh", "entry": "meshes/down.json"}]})


if __name__ == "__main__":
    main()
