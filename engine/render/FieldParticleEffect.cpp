/*
 * Steps a pool of particles on the CPU and turns it into a list of quads on every Simulate call. A
 * step retires old particles, lets Spawn add new ones where Brightness finds light, moves them
 * all, then refills the caller's list with heads and trails. _live and _history run in parallel:
 * particle i owns the trailSteps entries from i * trailSteps, so code that adds, moves or drops a
 * particle must do the same to its slice of history.
 */
#include "engine/render/FieldParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"

namespace ambient {

FieldParticleEffect::FieldParticleEffect() : FieldParticleEffect(Inputs{}, Settings{}) {}

FieldParticleEffect::FieldParticleEffect(Inputs inputs, Settings settings)
    : _inputs(std::move(inputs)), _settings(settings) {
    // Clamped before the casts to size_t, where a negative value would become an enormous
    // reservation.
    _settings.capacity = std::max(_settings.capacity, 0);
    _settings.trailSteps = std::clamp(_settings.trailSteps, 0, 16);
    _live.reserve(static_cast<size_t>(_settings.capacity));
    _history.reserve(static_cast<size_t>(_settings.capacity) * static_cast<size_t>(_settings.trailSteps));
}

float FieldParticleEffect::Random01() {
    // xorshift32: the effect's own sequence, so an effect never moves the scene's random draws.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1. The state never becomes
    // zero, because xorshift started from a nonzero seed cannot reach it.
    return static_cast<float>(_random >> 8) * (1.0f / 16777216.0f);
}

float FieldParticleEffect::Brightness(const Texture* field, float u, float v) const {
    if (!field || !field->IsReadable() || field->Width() <= 0 || field->Height() <= 0) return 0.0f;
    // Bilinear between texel centres, so a coarse grid gives soft clouds rather than blocks.
    const float fx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(field->Width()) - 0.5f;
    // Pixel row 0 is at v = 1, hence the flip.
    const float fy = (1.0f - std::clamp(v, 0.0f, 1.0f)) * static_cast<float>(field->Height()) - 0.5f;
    // Floor, not truncation: at u = 0, fx is -0.5, which must give x0 = -1 and tx = 0.5.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto at = [field](int x, int y) {
        const Color32 c = field->GetPixel(x, y);  // clamped to the edges
        return static_cast<float>(std::max({c.r, c.g, c.b})) / 255.0f;
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

void FieldParticleEffect::Spawn(VisualEffect& effect, const Texture* field, const Vector3& centre) {
    // A few tries at a bright spot; where none is found nothing is born, so presence gathers the
    // particles while an empty room keeps a thinner drift.
    float u = 0, v = 0, b = 0;
    bool found = false;
    for (int attempt = 0; attempt < 6 && !found; ++attempt) {
        u = Random01(), v = Random01();
        b = Brightness(field, u, v);
        // The chance of acceptance grows with brightness: full brightness always passes, while
        // black, or a missing texture, passes 5% of the time. Over six tries that is 1 - 0.95^6,
        // so about 26% of the births asked for still happen in the dark.
        found = Random01() < 0.05f + 0.95f * b;
    }
    if (!found) return;
    Live p;
    p.position = Vector3(centre.x + (u - 0.5f) * _settings.fieldSize.x,
                         centre.y + (v - 0.5f) * _settings.fieldSize.y, centre.z);
    const float angle = Random01() * 2.0f * Mathf::PI;
    const float speed = 0.05f + 0.25f * Random01();
    p.velocity = Vector3(std::cos(angle) * speed, std::sin(angle) * speed, 0);
    p.brightness = std::sqrt(b);  // lifts the faint edges of a presence
    _live.push_back(p);
    // Every trail slot starts at the birth position, so a new trail is folded under its head and
    // opens out as samples arrive.
    for (int k = 0; k < _settings.trailSteps; ++k) _history.push_back(p.position);
}

void FieldParticleEffect::Simulate(VisualEffect& effect, std::vector<Particle>& particles, float dt) {
    const Texture* field = effect.GetTexture(_inputs.texture).get();
    const Vector2 gravity = effect.GetVector2(_inputs.gravity);
    const Vector2 attractor = effect.GetVector2(_inputs.attractor);
    const bool attract = effect.HasVector2(_inputs.attractor);
    const Vector3 centre = effect.GetTransform().Position();
    const Material* material = effect.DrawMaterial();
    const float trail = material && material->HasProperty(_inputs.trailLength)
                            ? std::clamp(material->GetFloat(_inputs.trailLength), 0.0f, 0.99f)
                            : 0.8f;
    const size_t steps = static_cast<size_t>(_settings.trailSteps);

    // Age and retire, keeping the arrays packed (swap with the last).
    for (size_t i = 0; i < _live.size();) {
        _live[i].age += dt;
        if (_live[i].age < _settings.lifetime) {
            ++i;
            continue;
        }
        const size_t last = _live.size() - 1;
        // The particle moved into slot i has not been aged yet, so i stays put and the next pass
        // handles it.
        _live[i] = _live[last];
        std::copy_n(_history.begin() + static_cast<std::ptrdiff_t>(last * steps), steps,
                    _history.begin() + static_cast<std::ptrdiff_t>(i * steps));
        _live.pop_back();
        _history.resize(_live.size() * steps);
    }
    // The fraction carries over between steps: 15.75 births due gives 15 now and leaves 0.75.
    // Births that find the pool full are used up, not postponed.
    _spawnAccumulator += _settings.spawnRate * dt;
    while (_spawnAccumulator >= 1.0f) {
        _spawnAccumulator -= 1.0f;
        if (_live.size() < static_cast<size_t>(_settings.capacity)) Spawn(effect, field, centre);
    }
    if (_live.size() >= static_cast<size_t>(_settings.capacity)) _spawnAccumulator = 0;

    _trailClock += dt;
    const bool sample = _trailClock >= _settings.trailInterval;
    // Reset rather than reduced by the interval, so a step takes at most one sample and the
    // spacing rounds up to whole steps: 0.12 s at 0.05 s a step samples every 0.15 s.
    if (sample) _trailClock = 0;
    // The swirl is a coarse noise field made once a frame and read per particle: a few hundred
    // noise samples instead of two for every particle.
    const float t = static_cast<float>(std::fmod(Time::Now(), 3600.0));
    for (int j = 0; j < FLOW_ROWS; ++j)
        for (int i = 0; i < FLOW_COLUMNS; ++i) {
            const float x = static_cast<float>(i) * 0.9f, y = static_cast<float>(j) * 0.9f;
            // The offsets 31 and 17 keep the two components apart; without them both would read
            // the same noise at t = 0 and push only along the diagonal.
            _flow[static_cast<size_t>(i + j * FLOW_COLUMNS)] =
                Vector2(Mathf::PerlinNoise(x + t * 0.07f, y - t * 0.05f) - 0.5f,
                        Mathf::PerlinNoise(x - t * 0.06f + 31.0f, y + t * 0.04f + 17.0f) - 0.5f);
        }
    // Grid nodes sit on the field's borders, so 24 columns span 23 cells, and the + 0.5 below
    // picks the nearest node. The floor of 1e-3 avoids dividing by a zero field size.
    const float cellX = static_cast<float>(FLOW_COLUMNS - 1) / std::max(_settings.fieldSize.x, 1e-3f);
    const float cellY = static_cast<float>(FLOW_ROWS - 1) / std::max(_settings.fieldSize.y, 1e-3f);
    const float left = centre.x - _settings.fieldSize.x * 0.5f,
                bottom = centre.y - _settings.fieldSize.y * 0.5f;
    // Held at zero so that a long step stops a particle instead of reversing it.
    const float damping = std::max(0.0f, 1.0f - _settings.drag * dt);
    for (size_t i = 0; i < _live.size(); ++i) {
        Live& p = _live[i];
        // Saturating: a particle flung far off (a pull of 1e9 from a package) reads the edge cell.
        const int fx =
            std::clamp(Mathf::FloorToInt((p.position.x - left) * cellX + 0.5f), 0, FLOW_COLUMNS - 1);
        const int fy =
            std::clamp(Mathf::FloorToInt((p.position.y - bottom) * cellY + 0.5f), 0, FLOW_ROWS - 1);
        const Vector2 flow = _flow[static_cast<size_t>(fx + fy * FLOW_COLUMNS)];
        const float nx = flow.x, ny = flow.y;
        Vector3 a(gravity.x + nx * _settings.swirl * 4.0f, gravity.y + ny * _settings.swirl * 4.0f, 0);
        if (attract)
            a += Vector3(attractor.x - p.position.x, attractor.y - p.position.y, 0) * _settings.attraction;
        p.velocity = (p.velocity + a * dt) * damping;
        // Slots shift one place towards the old end, dropping the oldest. The ranges overlap, so
        // the copy has to run backwards. The position is stored before the move below, leaving the
        // newest sample behind the head.
        if (sample && steps > 0) {
            Vector3* h = &_history[i * steps];
            std::copy_backward(h, h + steps - 1, h + steps);
            h[0] = p.position;
        }
        p.position += p.velocity * dt;
    }

    // Heads, then their trails, all in the particle list the renderer draws. The colour is fixed
    // at birth by the brightness there; only the alpha changes along the trail.
    const Vector4 e4 = effect.GetVector4(_inputs.edgeColor), m4 = effect.GetVector4(_inputs.midColor),
                  c4 = effect.GetVector4(_inputs.coreColor);
    const Color edge(e4.x, e4.y, e4.z, e4.w), mid(m4.x, m4.y, m4.z, m4.w), core(c4.x, c4.y, c4.z, c4.w);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    const size_t count = _live.size() * (steps + 1);
    // Reserves for a full pool at once (3600 * 7 = 25200 by default), so the list does not regrow
    // as particles accumulate.
    if (particles.capacity() < count)
        particles.reserve(static_cast<size_t>(_settings.capacity) * (steps + 1));
    particles.resize(count);
    Particle* out = particles.data();
    const float inverseLifetime = 1.0f / _settings.lifetime;
    for (size_t i = 0; i < _live.size(); ++i) {
        const Live& p = _live[i];
        const float b = p.brightness;
        // Two ramps meeting at mid: 0.25 is halfway from edge to mid, 0.75 halfway from mid to
        // core.
        const Color c = b < 0.5f ? Color::LerpUnclamped(edge, mid, b * 2.0f)
                                 : Color::LerpUnclamped(mid, core, b * 2.0f - 1.0f);
        // Alpha rises over the first sixth of life and falls over the last third: 0.05 and 0.9
        // both give 0.3.
        const float life = p.age * inverseLifetime;
        // Fades in and out so nothing pops.
        float alpha =
            std::clamp(std::min(life * 6.0f, (1.0f - life) * 3.0f), 0.0f, 1.0f) * std::clamp(c.a, 0.0f, 1.0f);
        Color32 colour(byte(c.r), byte(c.g), byte(c.b), 0);
        float size = _settings.size * (0.7f + 0.6f * b);
        const float shrink = size * 0.08f;
        for (size_t k = 0; k <= steps; ++k, ++out) {
            out->position = k == 0 ? p.position : _history[i * steps + k - 1];
            out->startSize = size;
            out->rotation = 0;
            // Needs no clamp, since alpha starts within 0 to 1 and trail is at most 0.99. At 0.8,
            // the sixth copy keeps about 26% of the head's alpha.
            colour.a = static_cast<std::uint8_t>(alpha * 255.0f);
            out->startColor = colour;
            alpha *= trail;
            size -= shrink;
        }
    }
}

}  // namespace ambient
