#!/usr/bin/env python3
"""Writes the radar particle package: the radar grid as a slowly turning shell of glowing cells over a
field of fine particles that gather where the viewer stands, with the built-in recorded walk "data_1"
that the scene plays when no radar is connected.

    python3 content/radar-particles/generate.py [--record build/bin/ambient-player]

With --record the recording is made afresh from the radar simulator's walk (the player's `record`).
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from authoring import colour, comp, ref, write_json  # noqa: E402

W, H = 17.7778, 10.0
RADAR = ref("RadarData", "RadarData")
MAPPER = ref("RadarData", "RadarDataPositionMapper")

# Deep indigo ground. Empty cells (and the largest value) sit at gradient time 0: a dim indigo;
# presence lights a cell warm, the nearer bins (small values, time near 1) the brightest.
GRADIENT = {"colorKeys": [{"color": colour(0.22, 0.24, 0.62), "time": 0.0},
                          {"color": colour(0.62, 0.32, 0.85), "time": 0.3},
                          {"color": colour(1.0, 0.55, 0.30), "time": 0.7},
                          {"color": colour(1.0, 0.88, 0.62), "time": 1.0}],
            "alphaKeys": [{"alpha": 0.55, "time": 0.0}, {"alpha": 1.0, "time": 0.3}]}

# Colour sets by tracking point: 1 temporal + spatial, 2 spatial, 3 temporal, 4 raw.
SETS = {
    1: (colour(0.22, 0.32, 0.85, 0.8), colour(0.55, 0.42, 1.0, 0.9), colour(1.0, 0.80, 0.55, 1)),
    2: (colour(0.16, 0.45, 0.80, 0.8), colour(0.35, 0.75, 0.95, 0.9), colour(0.85, 0.97, 1.0, 1)),
    3: (colour(0.45, 0.20, 0.70, 0.8), colour(0.90, 0.40, 0.70, 0.9), colour(1.0, 0.82, 0.60, 1)),
    4: (colour(0.25, 0.28, 0.80, 0.8), colour(0.62, 0.48, 1.0, 0.9), colour(1.0, 0.88, 0.65, 1)),
}


def radar_owner():
    return {"name": "RadarData", "components": [
        {"type": "RadarData"},
        comp("RadarDataPositionMapper", scalePoint={"x": W, "y": H}),
        comp("RadarDataAccessor", _radarData=RADAR, _positionMapper=MAPPER),
    ]}


def scene():
    vfx_fields = {"vfx": ref("Field", "VisualEffect"), "trailShader": ref("Field", "VisualEffect"),
                  "useSmoothed": True, "useTemporalSmoothing": True, "GravityStrength": 0.12,
                  "map": ref("Maps/Raw Depth", "RawDepthMap"), "positionMapper": MAPPER}
    for n, (edge, mid, core) in SETS.items():
        vfx_fields.update({f"EdgeColor{n}": edge, f"MidColor{n}": mid, f"CoreColor{n}": core})
    particles = {"_material": {"asset": "RadarGlow"}, "_startLifetime": 1e9, "_startSpeed": 0,
                 "_startSize": 0.34, "_emissionRate": 0, "_playOnAwake": False, "_maxParticles": 144}
    return {"objects": [
        {"name": "Main Camera", "transform": {"position": [W / 2, H / 2, -20]},
         "components": [comp("Camera", _orthographic=True, _orthographicSize=5,
                             _backgroundColor=colour(0.02, 0.02, 0.06))]},
        radar_owner(),
        {"name": "ReferencePoint", "transform": {"position": [W / 2, H * 0.42, 0]}},
        {"name": "Maps", "children": [
            {"name": "Raw Depth", "components": [comp("RawDepthMap", positionMapper=MAPPER)]}]},
        {"name": "Ground", "transform": {"position": [W / 2, H / 2, 5], "scale": [W, H, 1]},
         "components": [{"type": "MeshRenderer", "fields": {"_sortingOrder": -100, "_mesh": {"asset": "Quad"},
                                                             "_material": {"asset": "RadarGround"}}}]},
        {"name": "Field", "transform": {"position": [W / 2, H / 2, 0]},
         "components": [{"type": "VisualEffect", "fields": {"_effect": "RadarField",
                                                             "_material": {"asset": "RadarFieldGlow"}}}]},
        {"name": "Effect Controller", "components": [comp("VfxController", **vfx_fields)]},
        # The grid: a shell tilted toward the viewer and turning slowly about its own axis.
        {"name": "Grid Shell", "transform": {"position": [W / 2, H / 2 + 0.2, 0], "rotation": [-28, 0, 0]},
         "children": [
             {"name": "Cells", "transform": {"rotation": [90, 0, 0]},
              "components": [{"type": "ParticleSystem", "fields": particles},
                             comp("Rotate", _rotateSpeed=5)]}]},
        # Tracking points lie in [0, 1] less half the grid: shift and scale them over the shell.
        {"name": "Tracking", "transform": {"position": [W / 2 + 6 * 4.2 - 2.1, H / 2 + 6 * 4.2 - 2.1, -0.5],
                                           "scale": 4.2},
         "components": [{"type": "ParticleSystem", "fields": dict(particles, _startSize=0.3, _maxParticles=1)}]},
        {"name": "Radar Particles", "components": [
            comp("RadarParticleOscillation", particleSystem=ref("Grid Shell/Cells", "ParticleSystem"),
                 trackingSystem=ref("Tracking", "ParticleSystem"), heightScale=3.6, colorGradient=GRADIENT,
                 radarData={"elevationBinCount": 12, "azimuthBinCount": 12, "binSize": 1, "frameRate": 10},
                 useMockData=True, as3DSpace=True, mockData="data_1")]},
    ]}


def materials():
    write_json(HERE, "materials/glow.json", {"shader": "Radar/Glow", "parameters": {"_Intensity": 1.0}})
    write_json(HERE, "materials/field.json", {"shader": "Radar/Glow",
                                               "parameters": {"_Intensity": 1.1, "TrailLength": 0.8}})
    write_json(HERE, "materials/ground.json", {"shader": "Radar/Ground", "parameters": {
        "_Inner": {"color": [0.05, 0.04, 0.12, 1]}, "_Outer": {"color": [0.012, 0.01, 0.035, 1]}}})
    write_json(HERE, "meshes/quad.json", {"positions": [-0.5, -0.5, 0, 0.5, -0.5, 0, 0.5, 0.5, 0, -0.5, 0.5, 0],
                                          "uvs": [0, 0, 1, 0, 1, 1, 0, 1], "indices": [0, 1, 2, 0, 2, 3]})


def manifest():
    return {"name": "radar-particles", "scenes": ["scenes/RadarParticles.json"], "assets": [
        {"name": "Radar/Glow", "kind": "shader", "vertex": "shaders/particle.vert", "fragment": "shaders/glow.frag"},
        {"name": "Radar/Ground", "kind": "shader", "vertex": "shaders/particle.vert",
         "fragment": "shaders/ground.frag"},
        {"name": "RadarGlow", "kind": "material", "entry": "materials/glow.json"},
        {"name": "RadarFieldGlow", "kind": "material", "entry": "materials/field.json"},
        {"name": "RadarGround", "kind": "material", "entry": "materials/ground.json"},
        {"name": "Quad", "kind": "mesh", "entry": "meshes/quad.json"},
        {"name": "data_1", "kind": "text", "entry": "text/data_1.json"},
    ]}


def main():
    if "--record" in sys.argv:
        player = sys.argv[sys.argv.index("--record") + 1]
        os.makedirs(os.path.join(HERE, "text"), exist_ok=True)
        subprocess.run([player, "record", "--radar", "sim:walk", "--seconds", "14",
                        "-o", os.path.join(HERE, "text", "data_1.json")], check=True)
    write_json(HERE, "scenes/RadarParticles.json", scene())
    materials()
    write_json(HERE, "manifest.json", manifest())


if __name__ == "__main__":
    main()
