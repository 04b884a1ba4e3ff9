#!/usr/bin/env python3
"""Writes the painting package: brush-stroke and watercolour-wash colour textures, flow textures for
the distortion layers, a paper grain, the layered material and its scene.

Every texture is drawn here from seeded noise, so the package is the same on every run:
    python3 content/painting/generate.py
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from authoring import QUAD_MESH, fbm, ortho_camera, write_json, write_png  # noqa: E402

W, H = 17.7778, 10.0
COLOR_SIZE = 512
FLOW_SIZE = 256
PAPER_SIZE = 256


def write(path, data):
    write_json(HERE, path, data)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def hex_rgb(h):
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def wash(name, palette, seed, strokes=46):
    """A watercolour wash under large soft brush strokes: a noise-graded ground of the palette's first
    colours, then strokes laid wet-on-wet with darker pigment gathered at their edges. Alpha holds the
    pigment's cover (low on the bare wash, high in a stroke), which the material uses to let each
    layer's strokes show through the others."""
    rng = random.Random(seed)
    size = COLOR_SIZE
    cols = [hex_rgb(c) for c in palette]
    ground = fbm(size, 3, 4, rng)
    bloom = fbm(size, 8, 3, rng)
    # Bristle marks run along a stroke: a 1-D noise across it, smoothed over a few pixels.
    raw = [rng.random() for _ in range(4096)]
    bristle = [(raw[i - 2] + 2 * raw[i - 1] + 3 * raw[i] + 2 * raw[(i + 1) % 4096] + raw[(i + 2) % 4096]) / 9
               for i in range(4096)]
    img = []
    cover = []
    for i in range(size * size):
        g = ground[i]
        c = mix(cols[0], cols[1], min(1.0, max(0.0, g * 1.8 - 0.4)))
        c = mix(c, cols[2], min(1.0, max(0.0, bloom[i] - 0.5) * 2.2))
        img.append(list(c))
        cover.append(0.12 + 0.15 * bloom[i])
    for _ in range(strokes):
        colour = cols[3 + rng.randrange(len(cols) - 3)] if rng.random() < 0.8 else cols[rng.randrange(3)]
        angle = rng.gauss(0.3, 0.45)
        length = rng.uniform(0.22, 0.5) * size
        width = rng.uniform(0.045, 0.11) * size
        bend = rng.uniform(-0.35, 0.35)
        cx, cy = rng.uniform(0, size), rng.uniform(0, size)
        opacity = rng.uniform(0.55, 0.85)
        dx, dy = math.cos(angle), math.sin(angle)
        reach = int(length / 2 + width + abs(bend) * length / 4) + 2
        wobble = rng.uniform(0, 6.28)
        lane = rng.randrange(4096)
        for py in range(int(cy) - reach, int(cy) + reach):
            row = (py % size) * size
            for px in range(int(cx) - reach, int(cx) + reach):
                rx, ry = px - cx, py - cy
                along = rx * dx + ry * dy
                u = along / (length / 2)
                if u > 1 or u < -1:
                    continue
                # A curved stroke: the centre line bows by `bend` of its half-length.
                across = -rx * dy + ry * dx - bend * (1 - u * u) * length / 4
                half = width * (1 - u * u) ** 0.35 * (0.85 + 0.15 * math.sin(u * 4 + wobble))
                v = abs(across) / half
                if v > 1:
                    continue
                i = row + (px % size)
                # Bristle streaks from fine noise; the brush runs dry towards its end.
                dry = 1 - max(0.0, u) ** 3
                b = bristle[(lane + int(across * 1.3)) % 4096]
                streak = min(1.0, max(0.0, (b - 0.3) * 2.5 + dry * 0.45))
                a = opacity * (1 - v ** 6) * streak * (1 - abs(u) ** 8)
                rim = 1 - 0.22 * max(0.0, v - 0.65) / 0.35
                p = img[i]
                for k in range(3):
                    p[k] = p[k] + (colour[k] * rim - p[k]) * a
                cover[i] = cover[i] + (1 - cover[i]) * a

    def pixel(x, y):
        i = y * size + x
        p = img[i]
        return [max(0, min(255, int(p[k] * 255 + 0.5))) for k in range(3)] + [int(cover[i] * 255)]

    write_png(HERE, f"textures/{name}.png", size, pixel)


def flow(name, seed, stretch):
    """A distortion layer: two noise fields in red and green, centred on 0.5, squeezed along x by
    stretch / 4. The lattice itself is squeezed, so the layer still tiles (resampling its columns
    left a step at the edge where the material repeats it, a seam across the painting)."""
    rng = random.Random(seed)
    size = FLOW_SIZE
    a = fbm(size, 4, 3, rng, stretch)
    b = fbm(size, 4, 3, rng, stretch)

    def pixel(x, y):
        i = y * size + x
        return [int(a[i] * 255), int(b[i] * 255), 128, 255]

    write_png(HERE, f"textures/{name}.png", size, pixel)


def paper(seed):
    """Cold-pressed paper: fine tooth over a broader mottle, around mid grey."""
    rng = random.Random(seed)
    size = PAPER_SIZE
    mottle = fbm(size, 16, 2, rng)
    tooth = [rng.random() for _ in range(size * size)]

    def pixel(x, y):
        i = y * size + x
        t = (tooth[i] + tooth[(i + 1) % (size * size)] + tooth[(i + size) % (size * size)]) / 3
        v = 0.5 + (mottle[i] - 0.5) * 0.5 + (t - 0.5) * 0.35
        g = max(0, min(255, int(v * 255)))
        return [g, g, g, 255]

    write_png(HERE, "textures/paper.png", size, pixel)


# Palettes: ground, ground, bloom, then stroke colours. Profiles: unknown, day, cloud, rain, cold,
# clear, noon, night, day progress.
COLORS = [
    ("col_meadow", ["#E6D9B8", "#9DBFAE", "#F0C27E", "#4F8A68", "#D77E56", "#5E90BE", "#E8B44C"], 11,
     [1, 1, 0, 0, 0, 1, 1, 0, 0.5], 0.0),
    ("col_golden", ["#F1CC93", "#E59A6E", "#F6DDA8", "#B85446", "#7D5A86", "#E6A23A", "#D4765E"], 12,
     [1, 1, 0.2, 0, 0, 0.9, 0.3, 0.1, 0.3], 0.0),
    ("col_rain", ["#AEBBBF", "#8599A2", "#CBD2CE", "#4D6774", "#6E8879", "#938C9C", "#5B7F8A"], 13,
     [1, 0.8, 1, 1, 0, 0, 0.5, 0.2, 0.5], 0.3),
    ("col_night", ["#26314F", "#3B4A70", "#5D6D96", "#1B2440", "#8489B6", "#35626F", "#B7B9D6"], 14,
     [1, 0, 0, 0, 0, 1, 0, 1, 0], 0.2),
]
FLOWS = [("dis_swirl", 21, 4, [1, 1, 0, 0, 0, 1, 1, 0, 0.5]), ("dis_drift", 22, 6, [1, 0, 0, 0, 0, 1, 0, 1, 0]),
         ("dis_rain", 23, 6, [1, 0.8, 1, 1, 0, 0, 0.5, 0.2, 0.5])]
SIGNALS = ["unknownness", "dayness", "cloudiness", "drippiness", "coldness", "clearness", "nooniness",
           "nightiness", "dayProgress"]


def profile(values):
    return dict(zip(SIGNALS, values))


def bundle(tex, prof, blur=0.0, hue=0.0, sat=1.0, levels=(0, 1, 0, 1), notes=""):
    return {"tex": {"asset": tex}, "Notes": notes, "LODBlurBase": blur, "hueBase": hue, "satBase": sat,
            "levelsMap": list(levels), "proximityVector": profile(prof),
            # Day progress matters little: noon and night already tell the hour.
            "gainsProximityVector": profile([1, 1, 1, 1, 1, 1, 1, 1, 0.3])}


def main():
    textures = os.environ.get("PAINTING_TEXTURES", "1") == "1"
    if textures:
        for name, palette, seed, _, _ in COLORS:
            wash(name, palette, seed)
        for name, seed, stretch, _ in FLOWS:
            flow(name, seed, stretch)
        paper(31)

    params = {"_Paper": {"texture": "Paper"}}
    for i in range(3):
        params[f"_Color_{i + 1}"] = {"texture": COLORS[i][0]}
        params[f"_Distort_{i + 1}"] = {"texture": FLOWS[i][0]}
    write("materials/painting.json", {"shader": "Painting", "parameters": params})

    camera = ortho_camera((0.9, 0.88, 0.82))
    carousel = {
        "texBundlesDis": [bundle(n, p, blur=1.0) for n, _, _, p in FLOWS],
        "texBundlesCol": [bundle(n, p, blur=b, notes=n) for n, _, _, p, b in COLORS],
        # Every signal counts for the choice, the hour most.
        "disSelectionBias": profile([1, 1, 1, 1, 1, 1, 1.5, 1.5, 1]),
        "colSelectionBias": profile([1, 1, 1, 1, 1, 1, 1.5, 1.5, 1]),
        "distortionLODBlurOffsets": {"x": 0, "y": 0.5, "z": 1.0},
        "colorLODBlurOffsets": {"x": 0.5, "y": 0.0, "z": 0.8},
        "colorHueOffsets": {"x": 0, "y": 4, "z": -4},
        "colorSaturationScales": {"x": 1, "y": 0.95, "z": 1.05},
        "distortionRollActive": 11, "colorRollActive": 29,
    }
    canvas = {"name": "Canvas", "transform": {"position": [0, 0, 0], "scale": [W, H, 1]},
              "components": [
                  {"type": "MeshRenderer", "fields": {"_mesh": {"asset": "Quad"},
                                                      "_material": {"asset": "PaintingMaterial"}}},
                  {"type": "VectorProximityTextureCarousel", "fields": carousel},
                  # Grading: warmer at the golden hours, fuller colour at a clear noon, greyer at night
                  # and in rain; the distortion breathes with wind, warmth and rain.
                  {"type": "GoldenHourWhiteBalance", "fields": {}},
                  {"type": "NoonToFinalSaturation", "fields": {
                      "lowSaturationClear": 0.85, "highSaturationClear": 1.2,
                      "lowSaturationUnclear": 0.55, "highSaturationUnclear": 0.9}},
                  {"type": "DistortWindThermal", "fields": {}}]}
    # The environment owner: the first one lives on across scene loads, a later copy removes itself.
    owner = {"name": "DataObject", "components": [{"type": "DataObject", "fields": {}}]}
    write("scenes/Painting.json", {"objects": [owner, camera, canvas]})
    write("meshes/quad.json", QUAD_MESH)
    assets = [{"name": n, "kind": "texture", "entry": f"textures/{n}.png", "mipmaps": True, "wrap": "repeat"}
              for n in [c[0] for c in COLORS] + [f[0] for f in FLOWS]]
    assets.append({"name": "Paper", "kind": "texture", "entry": "textures/paper.png", "wrap": "repeat"})
    assets += [{"name": "Painting", "kind": "shader", "vertex": "shaders/painting.vert",
                "fragment": "shaders/painting.frag"},
               {"name": "PaintingMaterial", "kind": "material", "entry": "materials/painting.json"},
               {"name": "Quad", "kind": "mesh", "entry": "meshes/quad.json"}]
    write("manifest.json", {"name": "painting", "scenes": ["scenes/Painting.json"], "assets": assets})


if __name__ == "__main__":
    main()
