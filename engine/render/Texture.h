#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/data/EnumInfo.h"
#include "engine/render/RenderAsset.h"

namespace ambient {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };
AMBIENT_ENUM(FilterMode, {"Point", FilterMode::Point}, {"Bilinear", FilterMode::Bilinear})

// A 2-D RGBA8 texture on the GPU. Pixels are given in image order (top row first), as decoded
// from PNG; texture coordinate (0, 0) is the image's lower-left corner.
class Texture : public RenderAsset {
public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Throws std::invalid_argument when the pixel count does not match width × height × 4.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::span<const std::uint8_t> rgba,
                                               std::string name = {});
    static std::shared_ptr<Texture> Solid(const Color& color, int size = 4);
    // Pixels undefined, with the whole mipmap chain or none: a stand-in sampled as a real one of
    // that size is (see DrawWarmup).
    static std::shared_ptr<Texture> Blank(int width, int height, bool mipmaps);
    // Shared 4x4 white texture for renderers without one.
    static const std::shared_ptr<Texture>& White();
    // Round spot with a smooth falloff to transparent edges: particles, soft sprites.
    static std::shared_ptr<Texture> SoftCircle(int size, float hardness = 0.0f);
    static std::shared_ptr<Texture> Checker(int size, int cells, const Color& a, const Color& b);
    // Top-to-bottom colour ramp from `top` to `bottom`.
    static std::shared_ptr<Texture> VerticalGradient(int width, int height, const Color& top,
                                                     const Color& bottom);

    // Replaces the pixels (same size); image order as in FromPixels.
    void SetPixels(std::span<const std::uint8_t> rgba);

    // A readable texture keeps a copy of its pixels (image order) for code that samples it on the
    // CPU, such as a particle effect reading a presence map. Takes effect from the next SetPixels.
    void SetReadable(bool readable);
    bool IsReadable() const { return _readable; }
    // Makes the texture readable with these pixels (image order, the texture's size) as its copy,
    // for textures made readable after their upload. Throws std::invalid_argument on a size mismatch.
    void KeepPixels(std::span<const std::uint8_t> rgba);
    // The kept copy; empty unless readable.
    std::span<const std::uint8_t> Pixels() const { return _pixels; }
    // (x, y) from the top-left, clamped to the edges; transparent black unless readable.
    Color32 GetPixel(int x, int y) const;

    int Width() const { return _width; }
    int Height() const { return _height; }
    std::uint32_t NativeId() const { return _id; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Called before the texture is sampled or read; render textures resolve their samples here.
    virtual void PrepareForSampling() const {}

    // Builds the mipmap chain from level 0 (again after SetPixels), so shaders may sample at an
    // explicit level with textureLod: a level is a box-filtered blur of the image. The chain's
    // memory is counted with the texture's.
    void GenerateMipmaps();
    bool HasMipmaps() const { return _mipmaps; }
    // Levels in the chain; 1 without mipmaps.
    int MipmapCount() const;

    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode mode);
    WrapMode Wrap() const { return _wrap; }
    void SetWrap(WrapMode mode);

protected:
    Texture() = default;
    void Allocate(int width, int height, const std::uint8_t* bottomFirstRgba);
    // Counts the chain's memory and samples between levels from now on.
    void NoteMipmaps();

    std::uint32_t _id = 0;
    int _generation = 0;
    int _width = 0;
    int _height = 0;
    std::string _name;
    FilterMode _filter = FilterMode::Bilinear;
    WrapMode _wrap = WrapMode::Clamp;
    bool _readable = false;
    bool _mipmaps = false;
    std::vector<std::uint8_t> _pixels;
    // GPU storage this texture holds, returned to the memory count when it goes.
    std::int64_t _gpuBytes = 0;
    bool _isRenderTarget = false;
};

}  // namespace ambient
