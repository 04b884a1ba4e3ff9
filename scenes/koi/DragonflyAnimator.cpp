/*
 * Switches a dragonfly's sprite in response to its movement events. Start subscribes to take-off
 * and stop; stopping launches the buzz routine and take-off ends it. OnDestroy removes both
 * subscriptions.
 */
#include "scenes/koi/DragonflyAnimator.h"

#include "engine/core/Random.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/SceneObject.h"
#include "scenes/koi/IDragonfly.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(DragonflyAnimator, [](auto& t) {
    using D = DragonflyAnimator;
    t.Field("_spriteRenderer", &D::_spriteRenderer)
        .Field("_idleSprite", &D::_idleSprite)
        .Field("_flySprite", &D::_flySprite)
        .Field("_buzzDuration", &D::_buzzDuration)
        .Field("_buzzIntervalMin", &D::_buzzIntervalMin)
        .Field("_buzzIntervalMax", &D::_buzzIntervalMax)
        .Field("_doubleBuzzChance", &D::_doubleBuzzChance);
});

void DragonflyAnimator::SetSprites(std::shared_ptr<Sprite> idle, std::shared_ptr<Sprite> fly) {
    _idleSprite = std::move(idle);
    _flySprite = std::move(fly);
}

void DragonflyAnimator::Show(const std::shared_ptr<Sprite>& sprite) {
    if (SpriteRenderer* r = _spriteRenderer.Get()) r->SetSprite(sprite);
}

void DragonflyAnimator::Start() {
    IDragonfly* movement = GetComponent<IDragonfly>();
    if (!movement) return;
    // The interface pointer is paired with its Object, found by a cross-cast, so OnDestroy can
    // check the movement before using it.
    _movement = Handle<IDragonfly>(dynamic_cast<const Object*>(movement), movement);
    _flyId = movement->OnFly().Add([this](IDragonfly*) {
        Show(_flySprite);
        // Without this, a buzz caught in mid-wait would put the idle sprite back during flight.
        StopAllRoutines();
    });
    _stopId = movement->OnStop().Add([this](IDragonfly*) {
        Show(_idleSprite);
        StartRoutine(BuzzRoutine());
    });
}

// The callbacks capture this, so they must not outlive the animator.
void DragonflyAnimator::OnDestroy() {
    if (IDragonfly* movement = _movement.Get()) {
        movement->OnFly().Remove(_flyId);
        movement->OnStop().Remove(_stopId);
    }
}

// Has no end of its own and relies on the take-off callback to stop it. With the defaults it rests
// 1 to 3 seconds, shows the flying sprite for 0.1, and about half the time repeats that after a
// gap of 0.1.
Routine DragonflyAnimator::BuzzRoutine() {
    while (true) {
        co_await WaitSeconds(Random::Range(_buzzIntervalMin, _buzzIntervalMax));
        Show(_flySprite);
        co_await WaitSeconds(_buzzDuration);
        Show(_idleSprite);
        if (Random::Value() < _doubleBuzzChance) {
            co_await WaitSeconds(_buzzDuration);
            Show(_flySprite);
            co_await WaitSeconds(_buzzDuration);
            Show(_idleSprite);
        }
    }
}

}  // namespace ambient
