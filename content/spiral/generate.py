#!/usr/bin/env python3
"""Writes the spiral package: a slowly turning watercolour spiral whose hue follows the weather
(colder and darker turn it) and whose light follows the hour.
    python3 content/spiral/generate.py
"""
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from authoring import QUAD_MESH, fbm, ortho_camera, write_json, write_png  # noqa: E402

W, H = 17.7778, 10.0
SIZE = 256


def write(path, data):
    write_json(HERE, path, data)


def bleed():
    """Watercolour bleed: soft noise in red and green that wavers the bands' edges, pigment
    granulation in blue."""
    rng = random.Random(52)
    a = fbm(SIZE, 4, 4, rng)
    b = fbm(SIZE, 4, 4, rng)
    grain = fbm(SIZE, 64, 2, rng)

    def pixel(x, y):
        i = y * SIZE + x
        return [int(a[i] * 255), int(b[i] * 255), int(grain[i] * 255), 255]

    write_png(HERE, "textures/bleed.png", SIZE, pixel)


def main():
    if os.environ.get("SPIRAL_TEXTURES", "1") == "1":
        bleed()
    write("materials/spiral.json", {"shader": "Spiral", "parameters": {"_Bleed": {"texture": "Bleed"}}})
    canvas = {"name": "Spiral", "transform": {"scale": [W, H, 1]},
              "components": [
                  {"type": "MeshRenderer", "fields": {"_mesh": {"asset": "Quad"},
                                                      "_material": {"asset": "SpiralMaterial"}}},
                  # Settles in about a minute after the scene starts rather than over hours.
                  {"type": "SpiralParamReader", "fields": {"discreteSmoothingAlpha": 0.002}}]}
    # The environment owner the reader looks for by name.
    owner = {"name": "DataObject", "components": [{"type": "DataObject", "fields": {}}]}
    write("scenes/Spiral.json", {"objects": [owner, ortho_camera((0.1, 0.1, 0.14)), canvas]})
    write("meshes/quad.json", QUAD_MESH)
    write("manifest.json", {"name": "spiral", "scenes": ["scenes/Spiral.json"], "assets": [
        {"name": "Bleed", "kind": "texture", "entry": "textures/bleed.png", "mipmaps": True, "wrap": "repeat"},
        {"name": "Spiral", "kind": "shader", "vertex": "shaders/spiral.vert", "fragment": "shaders/spiral.frag"},
        {"name": "SpiralMaterial", "kind": "material", "entry": "materials/spiral.json"},
        {"name": "Quad", "kind": "mesh", "entry": "meshes/quad.json"}]})


if __name__ == "__main__":
    main()
