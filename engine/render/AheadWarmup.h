#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace ambient {

class DrawWarmup;
class Material;
class Runtime;

// A runtime's warm-up ahead of its frame thread: its packages' materials drawn on workers (see
// DrawWarmup) as a mesh into a single-sample target with depth (the usual draw of a scene's
// cameras) while the scene is made, so the longest compiles start before the scene's first draws
// are known; states guessed wrong cost the workers' time only. Each runtime has its own: the
// workers it asked for, the warm-up running and the states drawn are never another runtime's.
class AheadWarmup {
public:
    AheadWarmup() = default;
    ~AheadWarmup();
    AheadWarmup(const AheadWarmup&) = delete;
    AheadWarmup& operator=(const AheadWarmup&) = delete;

    // The runtime's own, made on first use. Shared: a package's assets and an output may outlive
    // the runtime, and they still finish its workers.
    static const std::shared_ptr<AheadWarmup>& Of(Runtime& runtime);
    // Null while the runtime has none.
    static AheadWarmup* Find(Runtime& runtime);

    // 0 (the default): no warm-up ahead.
    void SetThreads(int threads) { _threads = threads; }
    int Threads() const { return _threads; }
    // On (the default): a warm-up whose first state the driver finds in its cache draws no more,
    // and then the first frame's is not run (see DrawWarmup::SetStopWhenCached).
    void SetStopWhenCached(bool on) { _stopWhenCached = on; }

    // Finishes the one running first. Until Finish, the runtime's programs are in use on the workers.
    void Run(const std::vector<const Material*>& materials);
    // Waits for this runtime's workers, if they run (cheap when they do not): before its programs go.
    void Finish();
    // Drops from `warmup` the states the last warm-up ahead drew (all of them, or it drops none):
    // the frame thread would only wait for the workers to find them in the cache again.
    void SkipDrawn(DrawWarmup& warmup) const;
    // The states the last warm-up ahead drew, when it drew every one (after waiting for its
    // workers); 0 otherwise.
    size_t DrawnStates();

    // The first frame's own states (see RenderWorld::SetWarmupThreads), less those the warm-up
    // ahead draws or drew, on `threads` workers beside the warm-up ahead still running: a program
    // of both is drawn here only after the warm-up ahead is past it. Returns the states handed out.
    size_t RunFirstFrame(std::unique_ptr<DrawWarmup> warmup, int threads);
    // Waits for the first frame's workers: the states they drew (0 when none ran).
    size_t FinishFirstFrame();

    // Before the frame thread draws with `program`: waits for the workers of any runtime drawing
    // it (one atomic load when none run), and only for those, so the frame goes on while the others
    // still compile. The programs they draw may be the frame's too (the built-in shaders are the
    // process's), and the driver must not compile one program's variants on two threads at once.
    static void FinishBeforeDraw(std::uint32_t program);

private:
    // With _mutex held.
    void FinishLocked();
    // With the list of running warm-ups locked, and not _mutex.
    void FinishOthersDrawing(const DrawWarmup& warmup);

    std::atomic<int> _threads{0};
    std::atomic<bool> _stopWhenCached{true};
    std::atomic<bool> _running{false};
    mutable std::mutex _mutex;
    std::unique_ptr<DrawWarmup> _ahead;
    std::unique_ptr<DrawWarmup> _done;  // finished, every state drawn
    std::unique_ptr<DrawWarmup> _firstFrame;
    size_t _firstFrameDrawn = 0;
    bool _foundCached = false;  // the last warm-up ahead found its first state in the driver's cache
};

}  // namespace ambient
