#pragma once
#include <memory>
#include <stdexcept>
#include <string>

namespace ambient {

class GraphicsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An OpenGL ES 3.0 context without a window. Frames are drawn into render textures (FBOs).
class GraphicsContext {
public:
    // Prefers Mesa's surfaceless platform; falls back to a 1x1 pbuffer on the default display,
    // which is about half as fast. Throws GraphicsError when neither works.
    static std::unique_ptr<GraphicsContext> CreateOffscreen();
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    void MakeCurrent();
    bool IsSurfaceless() const { return _surfaceless; }
    const std::string& RendererName() const { return _rendererName; }

    // One GL context (offscreen or a window's) lives at a time. GL objects remember the
    // generation they were made in and are deleted only while that context is still current,
    // so an object outliving its context never deletes a namesake in the next one.
    static int CurrentGeneration();
    static void NoteCreated();
    static void NoteDestroyed();

private:
    GraphicsContext() = default;
    void* _display = nullptr;
    void* _context = nullptr;
    void* _surface = nullptr;
    bool _surfaceless = false;
    std::string _rendererName;
};

}  // namespace ambient
