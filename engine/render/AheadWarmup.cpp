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
    if (threads < 1 || materials.empty()) return;
    Finish();
    {
        std::lock_guard lock(_mutex);
        _done.reset();
    }
    auto warmup = std::make_unique<DrawWarmup>();
    for (const Material* m : materials) warmup->Add(*m, nullptr, DrawWarmup::Source::Mesh, {1, true}, true);
    if (!warmup->Count()) return;
    Running& out = Out();
    std::lock_guard lock(out.mutex);
    // Another runtime's workers drawing one of these programs (a built-in shader) finish first; the
    // others go on beside these.
    std::erase_if(out.list, [&](AheadWarmup* other) {
        std::lock_guard otherLock(other->_mutex);
        if (other->_ahead && !SharesProgram(*other->_ahead, *warmup)) return false;
        other->FinishLocked();
        return true;
    });
    {
        std::lock_guard own(_mutex);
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

void AheadWarmup::FinishLocked() {
    if (_ahead) {
        const size_t drawn = _ahead->Wait();
        if (drawn) StartupTimeline::Mark("materials warmed ahead");
        if (drawn == _ahead->Count()) _done = std::move(_ahead);
        _ahead.reset();
    }
    _running.store(false, std::memory_order_release);
}

void AheadWarmup::FinishBeforeDraw() {
    if (!g_out.load(std::memory_order_acquire) || DrawWarmup::OnWorker()) return;
    Running& out = Out();
    std::lock_guard lock(out.mutex);
    for (AheadWarmup* a : out.list) {
        std::lock_guard own(a->_mutex);
        a->FinishLocked();
    }
    out.list.clear();
    g_out.store(0, std::memory_order_release);
}

void AheadWarmup::SkipDrawn(DrawWarmup& warmup) const {
    std::lock_guard lock(_mutex);
    if (_done) warmup.Skip(*_done);
}

size_t AheadWarmup::DrawnStates() const {
    std::lock_guard lock(_mutex);
    return _done ? _done->Count() : 0;
}

}  // namespace ambient
