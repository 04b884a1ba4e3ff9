#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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

    // Hosts that never draw (the C host API before an output opens, `ambient-pack check`) still need
    // GL to make a package's objects: one offscreen context, made the first time it is needed.
    static void EnsureCurrent();
    // That context, if it is still the current one, for an output to keep drawing in: what was made
    // in it (a package loaded before the output opened) stays valid. Null otherwise.
    static std::unique_ptr<GraphicsContext> AdoptFallback();
    // The offscreen context every output of the process draws in, shared by them: the live one,
    // else the fallback (what a package loaded before the first output opened stays valid), else a
    // new one. It goes when its last holder lets go, after what each holder made in it.
    static std::shared_ptr<GraphicsContext> ForOutputs();
    // Whether that context lives (some output holds it).
    static bool OutputsLive();

    // A context in the share group of the newest live offscreen context, current on the
    // calling thread until it is destroyed (on that thread): a package's loader thread compiles
    // shaders in it while the frame thread does other work. When no such context exists yet but one
    // is being made, waits for it; null when there is none (nothing to share with, or a window's).
    // Objects made in it carry the generation of the context it shares with.
    static std::unique_ptr<GraphicsContext> ShareForLoading();
    // Contexts alive in the process, shared ones included (spares waiting to be handed out are not).
    static int LiveCount();

    // Makes up to `count` contexts sharing with this one on a thread of its own, for ShareForLoading
    // to hand out: the driver makes contexts one at a time (about 5 ms each on llvmpipe), which
    // would otherwise hold up each warm-up worker in turn. A shared context destroyed while they
    // are kept goes back to them. Surfaceless offscreen contexts only; nothing otherwise.
    void PrepareSpares(int count);
    // The spares go (and those handed out are destroyed when they come back).
    void DropSpares();

    void MakeCurrent();
    bool IsSurfaceless() const { return _surfaceless; }
    const std::string& RendererName() const { return _rendererName; }

    // One GL context (offscreen or a window's) is current at a time. GL objects remember the
    // generation they were made in and are deleted only while that context is still current,
    // so an object outliving its context never deletes a namesake in the next one. Destroying a
    // context that is no longer current leaves the current one alone.
    static int CurrentGeneration();
    static void NoteCreated();
    static void NoteDestroyed();

private:
    GraphicsContext() = default;
    void* _display = nullptr;
    void* _context = nullptr;
    void* _surface = nullptr;
    void* _config = nullptr;
    bool _surfaceless = false;
    bool _shared = false;                    // made by ShareForLoading
    GraphicsContext* _sharesWith = nullptr;  // when shared: the context it was made from
    int _sharers = 0;                        // contexts made from this one still alive
    // Made by PrepareSpares' thread, with the sharing lock held once made.
    std::vector<void*> _spares;
    bool _keepSpares = false;
    std::thread _spareMaker;
    int _generation = 0;
    std::string _rendererName;
};

}  // namespace ambient
