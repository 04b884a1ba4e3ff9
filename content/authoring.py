"""What the package generators share: JSON and PNG files written into a package folder, curve keys
as the engine reads them, scene-file helpers (colours, components, references), a tile wall's radar
objects, the particle scenes' glow, seeded tileable noise for generated textures, and the full-screen
quad and camera of the painterly scenes. A generator imports it from the folder above its own."""
import json
import os
import struct
import zlib


def write_json(folder, path, data):
    full = os.path.join(folder, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def write_png(folder, path, size, pixel, level=9):
    """A size x size RGBA image; pixel(x, y) gives the four bytes of each pixel, top row first."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(size)) for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, level)) + chunk(b"IEND", b""))
    full = os.path.join(folder, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def bled(size, pixel, reach=8):
    """The pixels of a soft-edged size x size texture with the colour at its edges carried out into
    the transparent texels around them, `reach` texels deep (their alpha stays 0), the rest given
    the mean of what was carried. A filtered read at an edge mixes in the texels beyond it by their
    weight, not by their alpha: left black, they dim every feathered edge to a dark rim."""
    px = [[tuple(pixel(x, y)) for x in range(size)] for y in range(size)]
    frontier = [(x, y) for y in range(size) for x in range(size) if px[y][x][3] == 0]
    open_ = set(frontier)
    carried = []
    for _ in range(reach):
        fills = []
        for x, y in frontier:
            r = g = b = n = 0
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < size and 0 <= ny < size and (nx, ny) not in open_:
                        p = px[ny][nx]
                        r, g, b, n = r + p[0], g + p[1], b + p[2], n + 1
            if n:
                fills.append((x, y, (int(round(r / n)), int(round(g / n)), int(round(b / n)), 0)))
        if not fills:
            break
        for x, y, p in fills:
            px[y][x] = p
            open_.discard((x, y))
            carried.append(p)
        frontier = [t for t in frontier if t in open_]
    if open_:
        k = max(len(carried), 1)
        mean = tuple(int(round(sum(p[i] for p in carried) / k)) for i in range(3)) + (0,)
        for x, y in open_:
            px[y][x] = mean
    return lambda x, y: px[y][x]


def key(t, v, i=0.0, o=0.0):
    return {"time": t, "value": v, "inTangent": i, "outTangent": o}


def linear(t0, v0, t1, v1):
    s = (v1 - v0) / (t1 - t0)
    return [key(t0, v0, s, s), key(t1, v1, s, s)]


def colour(r, g, b, a=1.0):
    return {"r": r, "g": g, "b": b, "a": a}


def hex_colour(hex_, a=1.0):
    """A colour field value from "#rrggbb"."""
    h = hex_.lstrip("#")
    return colour(int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


def comp(type_, **fields):
    return {"type": type_, "fields": fields}


def ref(obj, component=None):
    return {"object": obj, "component": component} if component else {"object": obj}


# The radar mapper of a tile wall's scene, as a reference.
TILE_RADAR = ref("Radar Field", "RadarDataPositionMapper")


def tile_wall_radar(width, height):
    """A tile wall's radar objects: the radar owner, its field over the screen, the raw depth, the
    one-row presence and the velocity maps, and the motion monitor."""
    return [
        {"name": "RadarData", "components": [comp("RadarData")]},
        {"name": "Radar Field", "components": [comp("RadarDataPositionMapper", scalePoint={"x": width, "y": height})]},
        {
            "name": "Maps",
            "children": [
                {"name": "Raw Depth", "components": [comp("RawDepthMap", positionMapper=TILE_RADAR)]},
                {"name": "Presence", "components": [comp("VerticalDepthMap", source=ref("Maps/Raw Depth", "RawDepthMap"),
                                                         positionMapper=TILE_RADAR)]},
                {"name": "Velocity", "components": [comp("VelocityCorrectedMap", positionMapper=TILE_RADAR)]},
            ],
        },
        {"name": "Motion", "components": [comp("RadarMotionMonitor", _depthMap=ref("Maps/Raw Depth", "RawDepthMap"),
                                               _velocityMap=ref("Maps/Velocity", "VelocityCorrectedMap"),
                                               _accumulatedFrames=10, _depthValueThreshold=12,
                                               _depthChangeThresholdInBins=0.5)]},
    ]


def clamp(v, lo=0.0, hi=1.0):
    return max(lo, min(hi, v))


def smooth(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def glow_pixel(x, y, n=64, falloff=4.5):
    """A soft round light, white with a Gaussian alpha that reaches 0 at the edge: the particle
    scenes' glowing motes under an additive material."""
    r = ((x + 0.5 - n / 2) ** 2 + (y + 0.5 - n / 2) ** 2) ** 0.5 / (n / 2)
    a = 2.718281828 ** (-r * r * falloff) * (1 - smooth(0.8, 1.0, r))
    return (255, 255, 255, int(a * 255 + 0.5))


def lattice_noise(size, cells, rng, cells_x=None):
    """Tileable smooth value noise in [0, 1] on a size x size grid (a cells x cells lattice; cells_x
    across, where given, squeezes it along x and keeps it tileable)."""
    cx = cells_x or cells
    grid = [[rng.random() for _ in range(cx)] for _ in range(cells)]
    out = [0.0] * (size * size)
    for y in range(size):
        fy = y * cells / size
        y0 = int(fy)
        ty = fy - y0
        ty = ty * ty * (3 - 2 * ty)
        r0, r1 = grid[y0 % cells], grid[(y0 + 1) % cells]
        for x in range(size):
            fx = x * cx / size
            x0 = int(fx)
            tx = fx - x0
            tx = tx * tx * (3 - 2 * tx)
            a = r0[x0 % cx] + (r0[(x0 + 1) % cx] - r0[x0 % cx]) * tx
            b = r1[x0 % cx] + (r1[(x0 + 1) % cx] - r1[x0 % cx]) * tx
            out[y * size + x] = a + (b - a) * ty
    return out


def fbm(size, base_cells, octaves, rng, base_cells_x=None):
    """Octaves of lattice noise, each twice as fine and half as strong; base_cells_x as cells_x of
    lattice_noise."""
    total = [0.0] * (size * size)
    amp, norm, cells, cells_x = 1.0, 0.0, base_cells, base_cells_x or base_cells
    for _ in range(octaves):
        n = lattice_noise(size, cells, rng, cells_x)
        for i in range(size * size):
            total[i] += n[i] * amp
        norm += amp
        amp *= 0.5
        cells *= 2
        cells_x *= 2
    return [t / norm for t in total]


# A unit quad in the x-y plane; scaled to the 17.78 x 10 view it fills the frame.
QUAD_MESH = {"positions": [-0.5, -0.5, 0, 0.5, -0.5, 0, 0.5, 0.5, 0, -0.5, 0.5, 0],
             "uvs": [0, 0, 1, 0, 1, 1, 0, 1], "indices": [0, 1, 2, 0, 2, 3]}


def ortho_camera(background):
    """The camera of a full-screen scene: orthographic, 10 units tall, looking along +z."""
    r, g, b = background
    return {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
            "components": [{"type": "Camera", "fields": {
                "_orthographic": True, "_orthographicSize": 5,
                "_backgroundColor": {"r": r, "g": g, "b": b, "a": 1}}}]}
