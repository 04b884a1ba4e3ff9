#!/usr/bin/env python3
"""Writes the radar calibration package for installers: the live presence maps as colour panels (the
raw depth with every cell's value), the smoothed and corrected maps, the three combined in one panel,
an analyser over the middle of the room, and a lattice of tiles that shrink and turn where people
stand, so the radar's aim can be checked by walking the room.

    python3 content/radar-view/generate.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from authoring import colour, comp, ref, write_json, write_png  # noqa: E402

W, H = 17.7778, 10.0
MAPPER = ref("RadarData", "RadarDataPositionMapper")
INK = {"r": 8, "g": 12, "b": 28, "a": 255}


def c32(r, g, b, a=255):
    return {"r": r, "g": g, "b": b, "a": a}


def panel(name, x, y, size, map_ref, **extra):
    fields = {"map": map_ref, "colorMin": INK, "colorMax": c32(120, 225, 255), "filter": "Point"}
    fields.update(extra)
    return {"name": name, "transform": {"position": [x, y, -1], "scale": [size, size, 1]},
            "components": [{"type": "MeshRenderer", "fields": {"_sortingOrder": 10, "_mesh": {"asset": "Quad"},
                                                                "_material": {"asset": "Panel"}}},
                           comp("DrawColorMap", **fields)]}


def lattice():
    tiles = []
    cols, rows = 24, 13
    for j in range(rows):
        for i in range(cols):
            x, y = (i + 0.5) * W / cols, (j + 0.5) * H / rows
            tiles.append({"name": f"Tile {i},{j}", "transform": {"position": [x, y, 2], "scale": 0.5},
                          "components": [
                              {"type": "MeshRenderer", "fields": {"_mesh": {"asset": "Quad"},
                                                                  "_material": {"asset": "Tile"}}},
                              comp("AnimatePerMap", map=ref("Maps/Raw Depth", "RawDepthMap"),
                                   positionMapper=MAPPER, scaleDown=0.25, scaleSpeed=2.5, rotateSpeedMin=4,
                                   rotateSpeedMaxUnfocused=10, rotateSpeedMaxFocused=120, rotationDamp=6,
                                   ratioImpactToSpeed=240)]})
    return {"name": "Lattice", "children": tiles}


def scene():
    raw = ref("Maps/Raw Depth", "RawDepthMap")
    smooth = ref("Maps/Smoothed Depth", "DepthSpatialSmoothMap")
    vertical = ref("Maps/Vertical Depth", "VerticalDepthMap")
    return {"objects": [
        {"name": "Main Camera", "transform": {"position": [W / 2, H / 2, -20]},
         "components": [comp("Camera", _orthographic=True, _orthographicSize=5,
                             _backgroundColor=colour(0.03, 0.04, 0.08))]},
        {"name": "RadarData", "components": [
            {"type": "RadarData"},
            comp("RadarDataPositionMapper", scalePoint={"x": W, "y": H}),
            comp("RadarDataAccessor", _radarData=ref("RadarData", "RadarData"), _positionMapper=MAPPER)]},
        {"name": "Maps", "children": [
            {"name": "Raw Depth", "components": [comp("RawDepthMap", positionMapper=MAPPER)]},
            {"name": "Smoothed Depth", "components": [comp("DepthSpatialSmoothMap", positionMapper=MAPPER)]},
            {"name": "Vertical Depth", "components": [comp("VerticalDepthMap", source=raw, positionMapper=MAPPER)]},
        ]},
        lattice(),
        panel("Raw Depth Panel", 4.6, 5.0, 7.2, raw, showValue=True, showValueScaleX=1, showValueScaleY=1,
              showValuePositionX=14, showValuePositionY=4),
        panel("Smoothed Panel", 10.7, 6.9, 3.4, smooth),
        panel("Vertical Panel", 14.5, 6.9, 3.4, vertical),
        {"name": "Combined Panel", "transform": {"position": [12.6, 2.9, -1], "scale": [3.4, 3.4, 1]},
         "components": [{"type": "MeshRenderer", "fields": {"_sortingOrder": 10, "_mesh": {"asset": "Quad"},
                                                             "_material": {"asset": "Panel"}}},
                        comp("DrawMultipleColorMaps", redMap=raw, greenMap=smooth, blueMap=vertical,
                             colorMin=INK, colorMax=c32(255, 255, 255), filter="Point")]},
        # The middle third of the room, where a viewer usually stands.
        {"name": "Analyser", "transform": {"position": [W / 2, H / 2, 0]},
         "components": [comp("BoxCollider2D", _size={"x": W / 3, "y": H / 2}),
                        comp("MapAnalyzer", map=raw, mapper=MAPPER)]},
        {"name": "Flow", "components": [
            comp("CentroidGradient", gradientMapSource=smooth, positionMapper=MAPPER),
            {"type": "DebugArrows"},
            comp("RandomFlowArrows", positionMapper=MAPPER, fieldGradient=ref("Flow", "CentroidGradient"),
                 arrowDrawer=ref("Flow", "DebugArrows"))]},
    ]}


def main():
    write_json(HERE, "scenes/RadarView.json", scene())
    # What a panel shows until its map is ready: the empty colour, not the white of no texture.
    write_png(HERE, "textures/blank.png", 4, lambda x, y: (INK["r"], INK["g"], INK["b"], 255))
    write_json(HERE, "materials/panel.json", {"shader": "RadarView/Panel",
                                               "parameters": {"_MainTex": {"texture": "PanelBlank"}}})
    write_json(HERE, "materials/tile.json", {"shader": "RadarView/Tile",
                                              "parameters": {"_Color": {"color": [0.16, 0.42, 0.52, 0.85]}}})
    write_json(HERE, "meshes/quad.json", {"positions": [-0.5, -0.5, 0, 0.5, -0.5, 0, 0.5, 0.5, 0, -0.5, 0.5, 0],
                                          "uvs": [0, 0, 1, 0, 1, 1, 0, 1], "indices": [0, 1, 2, 0, 2, 3]})
    write_json(HERE, "manifest.json", {"name": "radar-view", "scenes": ["scenes/RadarView.json"], "assets": [
        {"name": "RadarView/Panel", "kind": "shader", "vertex": "shaders/quad.vert", "fragment": "shaders/panel.frag"},
        {"name": "RadarView/Tile", "kind": "shader", "vertex": "shaders/quad.vert", "fragment": "shaders/tile.frag"},
        {"name": "PanelBlank", "kind": "texture", "entry": "textures/blank.png"},
        {"name": "Panel", "kind": "material", "entry": "materials/panel.json"},
        {"name": "Tile", "kind": "material", "entry": "materials/tile.json"},
        {"name": "Quad", "kind": "mesh", "entry": "meshes/quad.json"},
    ]})


if __name__ == "__main__":
    main()
