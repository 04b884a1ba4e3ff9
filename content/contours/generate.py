#!/usr/bin/env python3
"""Writes the contours package: a hand-drawn map of contour lines over a generated height field,
drifting through the day (the line colour turns with the hour and the night palette blends in).
    python3 content/contours/generate.py
"""
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from authoring import QUAD_MESH, fbm, ortho_camera, write_json, write_png  # noqa: E402

W, H = 17.7778, 10.0
SIZE = 512


def write(path, data):
    write_json(HERE, path, data)


def height_field():
    """Rolling hills: broad noise with a little detail, as 16 bits in red (high byte) and green (low
    byte), since 8 bits would step the lines; a finer field in blue wobbles the pen line so it never
    looks ruled. Filtering each byte and adding them is the filtered height, so the pair interpolates."""
    rng = random.Random(41)
    hills = fbm(SIZE, 3, 5, rng)
    wobble = fbm(SIZE, 24, 2, rng)

    def pixel(x, y):
        i = y * SIZE + x
        h = min(65535, int(hills[i] * 65535))
        return [h >> 8, h & 255, int(wobble[i] * 255), 255]

    write_png(HERE, "textures/height.png", SIZE, pixel)


def main():
    if os.environ.get("CONTOURS_TEXTURES", "1") == "1":
        height_field()
    write("materials/contours.json", {"shader": "Contours", "parameters": {"_Height": {"texture": "Height"}}})
    canvas = {"name": "Map", "transform": {"scale": [W, H, 1]},
              "components": [
                  {"type": "MeshRenderer", "fields": {"_mesh": {"asset": "Quad"},
                                                      "_material": {"asset": "ContoursMaterial"}}},
                  # Its own renderer: the material instance it drives.
                  {"type": "ContoursParamReader", "fields": {}}]}
    write("scenes/Contours.json", {"objects": [ortho_camera((0.93, 0.9, 0.83)), canvas]})
    write("meshes/quad.json", QUAD_MESH)
    write("manifest.json", {"name": "contours", "scenes": ["scenes/Contours.json"], "assets": [
        {"name": "Height", "kind": "texture", "entry": "textures/height.png", "mipmaps": True, "wrap": "repeat"},
        {"name": "Contours", "kind": "shader", "vertex": "shaders/contours.vert",
         "fragment": "shaders/contours.frag"},
        {"name": "ContoursMaterial", "kind": "material", "entry": "materials/contours.json"},
        {"name": "Quad", "kind": "mesh", "entry": "meshes/quad.json"}]})


if __name__ == "__main__":
    main()
