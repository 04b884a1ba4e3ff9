#include "engine/render/AheadWarmup.h"

#include <algorithm>

#include "engine/core/StartupTimeline.h"
#include "engine/render/DrawWarmup.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/Runtime.h"

namespace ambient {

namespace {

// Shared, as the runtime's values are not: see AheadWarmup::Of.
struct AheadSlot {
    std::shared_ptr<AheadWarmup> ahead = std::make_shared<AheadWarmup>();
};

// The warm-ups ahead with workers out, of every runtime in the process. Locked before any one
// warm-up's own mutex, never after.
struct Running {
    std::mutex mutex;
    std::vector<AheadWarmup*> list;
};
Running& Out() {
    // Never destroyed: runtimes held in statics may finish their workers at exit.
    static Running* running = new Running();
    return *running;
}
// The size of that list, read on every draw without the lock.
std::atomic<size_t> g_out{0};

bool SharesProgram(const DrawWarmup& a, const DrawWarmup& b) {
    for (const DrawWarmup::Draw& x : a.Draws())
        for (const DrawWarmup::Draw& y : b.Draws())
            if (x.material.GetShader()->ProgramId() == y.material.GetShader()->ProgramId()) return true;
    return false;
}

}  // namespace

const std::shared_ptr<AheadWarmup>& AheadWarmup::Of(Runtime& runtime) {
    return runtime.Context().Get<AheadSlot>().ahead;
}

AheadWarmup* AheadWarmup::Find(Runtime& runtime) {
    const AheadSlot* slot = runtime.Context().Find<AheadSlot>();
    return slot ? slot->ahead.get() : nullptr;
}

AheadWarmup::~AheadWarmup() {
    Finish();
}

void AheadWarmup::Run(const std::vector<const Material*>& materials) {
    const int threads = _threads.load();
    {
        // A load without a warm-up ahead says nothing of the cache.
        std::lock_guard lock(_mutex);
        _foundCached = false;
    }
    if (threads < 1 || materials.empty()) return;
    Finish();
    {
        std::lock_guard lock(_mutex);
        _done.reset();
    }
    auto warmup = std::make_unique<DrawWarmup>();
    warmup->SetStopWhenCached(_stopWhenCached);
    for (const Material* m : materials) warmup->Add(*m, nullptr, DrawWarmup::Source::Mesh, {1, true}, true);
    if (!warmup->Count()) return;
    Running& out = Out();
    std::lock_guard lock(out.mutex);
    FinishOthersDrawing(*warmup);
    {
        std::lock_guard own(_mutex);
        warmup->SetDoneMark("materials warmed ahead");
        warmup->Start(threads);
        _ahead = std::move(warmup);
        _running.store(true, std::memory_order_release);
    }
    out.list.push_back(this);
    g_out.store(out.list.size(), std::memory_order_release);
}

void AheadWarmup::Finish() {
    if (!_running.load(std::memory_order_acquire)) return;
    {
        std::lock_guard lock(_mutex);
        FinishLocked();
    }
    Running& out = Out();
    std::lock_guard lock(out.mutex);
    std::erase(out.list, this);
    g_out.store(out.list.size(), std::memory_order_release);
}

void AheadWarmup::FinishOthersDrawing(const DrawWarmup& warmup) {
    // Another runtime's workers drawing one of these programs (a built-in shader) finish first; the
    // others go on beside these.
    std::erase_if(Out().list, [&](AheadWarmup* other) {
        if (other == this) return false;
        std::lock_guard otherLock(other->_mutex);
        const bool shares = (other->_ahead && SharesProgram(*other->_ahead, warmup)) ||
                            (other->_firstFrame && SharesProgram(*other->_firstFrame, warmup));
        if (!shares && (other->_ahead || other->_firstFrame)) return false;
        other->FinishLocked();
        return true;
    });
}

size_t AheadWarmup::RunFirstFrame(std::unique_ptr<DrawWarmup> warmup, int threads) {
    if (threads < 1) return 0;
    Running& out = Out();
    std::lock_guard lock(out.mutex);
    {
        std::lock_guard own(_mutex);
        if (_firstFrame) return 0;
        _firstFrameDrawn = 0;
        // The package's states were in the driver's cache: the frame's will be too.
        if (_stopWhenCached && (_foundCached || (_ahead && _ahead->FoundCached()))) return 0;
        if (_ahead)
            warmup->Skip(*_ahead);
        else if (_done)
            warmup->Skip(*_done);
    }
    if (!warmup->Count()) return 0;
    FinishOthersDrawing(*warmup);
    std::lock_guard own(_mutex);
    const size_t count = warmup->Count();
    warmup->SetDoneMark("draw states warmed");
    warmup->SetStopWhenCached(_stopWhenCached);
    warmup->DrawAfter(_ahead.get());
    warmup->Start(threads);
    _firstFrame = std::move(warmup);
    _running.store(true, std::memory_order_release);
    if (std::find(out.list.begin(), out.list.end(), this) == out.list.end()) out.list.push_back(this);
    g_out.store(out.list.size(), std::memory_order_release);
    return count;
}

size_t AheadWarmup::FinishFirstFrame() {
    std::lock_guard lock(_mutex);
    if (_firstFrame) {
        _firstFrameDrawn = _firstFrame->Wait();
        _firstFrame.reset();
    }
    return _firstFrameDrawn;
}

void AheadWarmup::FinishLocked() {
    // The first frame's workers may wait for the warm-up ahead: they go first.
    if (_firstFrame) {
        _firstFrameDrawn = _firstFrame->Wait();
        _firstFrame.reset();
    }
    if (_ahead) {
        const size_t drawn = _ahead->Wait();
        if (drawn) StartupTimeline::Mark("materials warmed ahead");
        _foundCached = _ahead->FoundCached();
        if (drawn == _ahead->Count()) _done = std::move(_ahead);
        _ahead.reset();
    }
    _running.store(false, std::memory_order_release);
}

void AheadWarmup::FinishBeforeDraw(std::uint32_t program) {
    if (!g_out.load(std::memory_order_acquire) || DrawWarmup::OnWorker()) return;
    Running& out = Out();
    std::lock_guard lock(out.mutex);
    std::erase_if(out.list, [&](AheadWarmup* a) {
        std::lock_guard own(a->_mutex);
        if (a->_firstFrame) a->_firstFrame->WaitFor(program);
        if (a->_ahead) a->_ahead->WaitFor(program);
        if ((a->_firstFrame && !a->_firstFrame->Finished()) || (a->_ahead && !a->_ahead->Finished()))
            return false;
        a->FinishLocked();
        return true;
    });
    g_out.store(out.list.size(), std::memory_order_release);
}

void AheadWarmup::SkipDrawn(DrawWarmup& warmup) const {
    std::lock_guard lock(_mutex);
    if (_done) warmup.Skip(*_done);
}

size_t AheadWarmup::DrawnStates() {
    // The frame waits only for the programs it draws: the others' workers may still be out.
    Finish();
    std::lock_guard lock(_mutex);
    return _done ? _done->Count() : 0;
}

}  // namespace ambient
