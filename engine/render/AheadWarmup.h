#pragma once
#include <atomic>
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

    // Finishes the one running first. Until Finish, the runtime's programs are in use on the workers.
    void Run(const std::vector<const Material*>& materials);
    // Waits for this runtime's workers, if they run (cheap when they do not): before its programs go.
    void Finish();
    // Drops from `warmup` the states the last warm-up ahead drew (all of them, or it drops none):
    // the frame thread would only wait for the workers to find them in the cache again.
    void SkipDrawn(DrawWarmup& warmup) const;
    // The states the last warm-up ahead drew, when it drew every one; 0 otherwise.
    size_t DrawnStates() const;

    // Before the frame thread draws: waits for the workers of every runtime (one atomic load when
    // none run). The programs they draw may be the frame's too (the built-in shaders are the
    // process's), and the driver must not compile one program's variants on two threads at once.
    static void FinishBeforeDraw();

private:
    // With _mutex held.
    void FinishLocked();

    std::atomic<int> _threads{0};
    std::atomic<bool> _running{false};
    mutable std::mutex _mutex;
    std::unique_ptr<DrawWarmup> _ahead;
    std::unique_ptr<DrawWarmup> _done;  // finished, every state drawn
};

}  // namespace ambient
