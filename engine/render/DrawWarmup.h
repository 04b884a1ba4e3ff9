#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace ambient {

class Mesh;

// Draw states handed to worker threads to draw once, each in a context of its own that shares
// with the frame thread's, before the frame thread first draws them. A driver that compiles its
// pipeline for the whole draw state at the first draw (Mesa's llvmpipe: blending, depth, target
// formats and samples, the textures bound and how they are sampled, the vertex layout) then
// compiles them in parallel, and the frame thread finds them in its shader cache instead of
// compiling them one after the other. The workers draw into small targets of their own, with
// textures of their own of the same size, levels, filter and wrap: nothing the frame draws is
// touched, and nothing is shared with the frame thread but the programs.
class DrawWarmup {
public:
    enum class Source { Stream, Mesh, FullScreen };

    // What the frame thread's draw goes into: only its format counts (samples, depth), not its size.
    struct Target {
        int samples = 1;
        bool depth = false;
    };

    // A draw of `material` (and `mainTexture` in place of its "_MainTex", when not null) into that
    // target from that vertex source, depth tested by the shader's pragmas when `depthTest` (what
    // the draw hands RenderDevice::UseMaterial); states already added are not added twice.
    DrawWarmup() = default;
    ~DrawWarmup() { Wait(); }
    DrawWarmup(const DrawWarmup&) = delete;
    DrawWarmup& operator=(const DrawWarmup&) = delete;

    void Add(const Material& material, const Texture* mainTexture, Source source, const Target& target,
             bool depthTest);
    size_t Count() const { return _draws.size(); }

    // Draws every state on up to `threads` workers (each program's states on one of them) and
    // returns when all are done: the number of states drawn, 0 when no context could be shared
    // (no offscreen context, or a window's is current).
    size_t Run(int threads);

    // Drops the states `drawn` holds (see AheadWarmup::SkipDrawn).
    void Skip(const DrawWarmup& drawn);
    // Returns once the worker drawing `program`'s states is past them (drawn, or given up), at
    // once when this warm-up has none of them: the frame thread may then draw that program while
    // the workers go on with others. Only after Start.
    void WaitFor(std::uint32_t program) const;
    // Every worker has stopped (or none was started).
    bool Finished() const;
    // On (the default): when the first worker's first state is found in the driver's cache, the
    // workers draw no more; the other workers wait for that answer (at most 20 ms) before drawing.
    // Before Start.
    void SetStopWhenCached(bool on) { _stopWhenCached = on; }
    // The first state drawn was found in the driver's cache, so the workers drew no more.
    bool FoundCached() const;
    struct Probe;
    // Marked on the start-up timeline when the last worker stops, if any state was drawn.
    void SetDoneMark(const char* phase) { _doneMark = phase; }
    // The workers draw a state of a program only once `earlier` is past that program's states
    // (see WaitFor): two warm-ups never compile one program at once. It must outlive the workers.
    void DrawAfter(const DrawWarmup* earlier) { _after = earlier; }
    // True on a worker's thread, whose own draws must not wait for the workers.
    static bool OnWorker();

    // How a texture is sampled, which is all a stand-in has to reproduce.
    struct TextureShape {
        int width = 0;
        int height = 0;
        int levels = 1;
        FilterMode filter = FilterMode::Bilinear;
        WrapMode wrap = WrapMode::Clamp;
        bool operator==(const TextureShape&) const = default;
    };

    struct Draw {
        Material material;
        Source source = Source::Stream;
        Target target;
        bool depthTest = false;
        // Per sampler of the shader, in the order of its uniforms: what the draw binds there.
        std::vector<TextureShape> textures;
    };
    const std::vector<Draw>& Draws() const { return _draws; }

private:
    // The warm-up ahead starts its workers and joins them later.
    friend class AheadWarmup;
    void Start(int threads);
    size_t Wait();

    // Where each program's states are in the workers' lists: done once that worker's progress
    // (states it is past) reaches `end`.
    struct Group {
        std::uint32_t program = 0;
        size_t worker = 0;
        size_t end = 0;
    };

    std::vector<Draw> _draws;
    std::vector<std::vector<const Draw*>> _work;
    std::vector<Group> _groups;
    std::unique_ptr<std::atomic<size_t>[]> _progress;
    std::vector<std::thread> _running;
    std::atomic<size_t> _drawn{0};
    std::atomic<size_t> _stopped{0};
    const char* _doneMark = nullptr;
    const DrawWarmup* _after = nullptr;
    std::shared_ptr<Probe> _probe;  // made by Start when _stopWhenCached
    bool _stopWhenCached = true;
};

}  // namespace ambient
