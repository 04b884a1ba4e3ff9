/*
 * Declares the component that swaps a dragonfly's idle and flying sprites, with its buzz timing
 * and event subscriptions.
 */
#pragma once
#include <memory>

#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace ambient {

class IDragonfly;
class Sprite;
class SpriteRenderer;

// Shows the flying sprite in flight and, at rest, an occasional single or double wing buzz.
class DragonflyAnimator : public Component {
public:
    DragonflyAnimator() = default;
    void SetSprites(std::shared_ptr<Sprite> idle, std::shared_ptr<Sprite> fly);

    void Start() override;
    void OnDestroy() override;

    AMBIENT_REFLECT(DragonflyAnimator);

private:
    void Show(const std::shared_ptr<Sprite>& sprite);
    Routine BuzzRoutine();

    Handle<SpriteRenderer> _spriteRenderer;
    std::shared_ptr<Sprite> _idleSprite;
    std::shared_ptr<Sprite> _flySprite;
    float _buzzDuration = 0.1f;
    float _buzzIntervalMin = 1.0f;
    float _buzzIntervalMax = 3.0f;
    // Compared with a random value after each first buzz; 0 gives single buzzes only.
    float _doubleBuzzChance = 0.5f;
    // Stays empty when Start finds no movement, and OnDestroy then removes nothing.
    Handle<IDragonfly> _movement;
    // Ids handed out by the events' Add, needed to remove exactly these callbacks.
    std::uint64_t _flyId = 0;
    std::uint64_t _stopId = 0;
};

}  // namespace ambient
