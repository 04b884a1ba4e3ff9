#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ambient {

class Package;
struct PackageContent;
struct ShaderSource;

// The renderer's part of a package load, registered by the renderer so this layer stays free of GL.
struct RenderAssetHooks {
    // Makes the GPU objects for a package's textures, shaders, materials and meshes, on the main
    // thread as the load completes. What it returns is kept until the package unloads with its
    // objects. An exception fails the load.
    std::function<std::shared_ptr<void>(const Package&)> createAssets;
    // On the loading thread once the package is read: work createAssets would otherwise do on the
    // main thread (compiling shaders), kept in PackageContent::prepared for it. May return nullptr
    // (nothing done ahead); must not throw.
    std::function<std::shared_ptr<void>(const PackageContent&)> prepareAssets;
    // The engine object made for a package asset, for Handle fields that name it with {"asset": name};
    // nullptr when there is none.
    std::function<class Object*(const Package&, std::string_view name)> findAsset;
    // Whether a material may name this shader without the package holding it (the renderer's
    // built-ins). Called from the loading thread.
    std::function<bool(std::string_view name)> isBuiltinShader;
    // Compiles one shader offscreen for `ambient-pack check`; returns the compiler's log on failure
    // and an empty text when it compiles.
    std::function<std::string(const ShaderSource&)> compileShader;
};

}  // namespace ambient
