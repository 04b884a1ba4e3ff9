/*
 * Swaps textures and sets mix weights for two independent groups of layers, distortion and colour,
 * each driven by its own RollingState. The scene data fills two fixed slot arrays through one
 * registered field per slot, and Start packs the non-null ones into lists. From then on Step
 * advances both clocks each frame and Roll draws from those lists, so slots changed after Start
 * have no effect until it runs again.
 */
#include "scenes/painting/TextureCarousel.h"

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "scenes/painting/CarouselLayers.h"

namespace ambient {

namespace {

// One element of a slot array, registered under its own name ("dis001"): the scene files name the
// slots one by one.
template <class Owner, class E, std::size_t N>
class SlotField final : public FieldInfo {
public:
    // Holds a member pointer and an index, not an address, so one field serves every Owner
    // instance. The index must be below N, as Element does not check it.
    SlotField(std::string name, std::array<E, N> Owner::*array, std::size_t index)
        : FieldInfo(std::move(name), FieldCodec<E>::KIND, typeid(E)), _array(array), _index(index) {}
    bool Check(const JsonValue& value, MappingContext& ctx) const override {
        return FieldCodec<E>::Check(value, ctx);
    }
    void Apply(const JsonValue& value, void* object, MappingContext& ctx) const override {
        FieldCodec<E>::Apply(value, Element(object), ctx);
    }
    void Write(const void* object, JsonWriter& w) const override {
        FieldCodec<E>::Write(Element(const_cast<void*>(object)), w);
    }
    void* Address(void* object) const override { return &Element(object); }
    void Copy(const void* from, void* to) const override { Element(to) = Element(const_cast<void*>(from)); }

private:
    E& Element(void* object) const { return (static_cast<Owner*>(object)->*_array)[_index]; }
    std::array<E, N> Owner::*_array;
    std::size_t _index;
};

// Empty slots are dropped, so list positions need not match slot numbers; read must not exceed
// SLOTS.
void Fill(std::vector<std::shared_ptr<Texture>>& list,
          const std::array<std::shared_ptr<Texture>, TextureCarousel::SLOTS>& slots, int read) {
    list.clear();
    for (int i = 0; i < read; ++i)
        if (slots[i]) list.push_back(slots[i]);
}

// One clock's frame: a new texture on the layer that has just faded out, then the three mixes.
void Roll(RollingState& roller, double t, const std::vector<std::shared_ptr<Texture>>& textures,
          const CarouselLayers::Ids& ids, Material* material) {
    // Used only when updateValues returns true. That call comes first in the condition below, so
    // the clock advances even with no texture or material.
    int layer = 0;
    // With no usable texture the layers keep theirs and only the mixes move.
    if (roller.updateValues(t, layer) && !textures.empty() && material)
        material->SetTexture(ids.texture[layer],
                             textures[Random::Range(0, static_cast<int>(textures.size()))]);
    if (!material) return;
    // Stops at the shorter of the layer count and mixValues, so neither is read past its end.
    for (int i = 0; i < CarouselLayers::COUNT && i < static_cast<int>(roller.mixValues.size()); ++i)
        material->SetFloat(ids.mix[i], roller.mixValues[i]);
}

}  // namespace

AMBIENT_REGISTER_COMPONENT(TextureCarousel, [](auto& t) {
    using C = TextureCarousel;
    // Names count from 1 and indices from 0: i = 0 registers "dis001", i = 79 "dis080".
    for (std::size_t i = 0; i < C::SLOTS; ++i) {
        t.Info().AddField(std::make_unique<SlotField<C, std::shared_ptr<Texture>, C::SLOTS>>(
            fmt::format("dis{:03}", i + 1), &C::_dis, i));
    }
    for (std::size_t i = 0; i < C::SLOTS; ++i) {
        t.Info().AddField(std::make_unique<SlotField<C, std::shared_ptr<Texture>, C::SLOTS>>(
            fmt::format("col{:03}", i + 1), &C::_col, i));
    }
    t.Field("distortionRoller", &C::distortionRoller).Field("colorRoller", &C::colorRoller);
});

void TextureCarousel::Start() {
    Fill(distortions, _dis, DISTORTION_SLOTS_READ);
    Fill(colors, _col, COLOR_SLOTS_READ);
}

void TextureCarousel::Update() {
    Renderer* renderer = GetSceneObject().GetComponent<Renderer>();
    // Without a renderer the material is null, and the clocks still run.
    Step(Time::Now(), renderer ? renderer->SharedMaterial().get() : nullptr);
}

void TextureCarousel::Step(double t, Material* material) {
    Roll(distortionRoller, t, distortions, CarouselLayers::Distortion(), material);
    Roll(colorRoller, t, colors, CarouselLayers::Color(), material);
}

}  // namespace ambient
