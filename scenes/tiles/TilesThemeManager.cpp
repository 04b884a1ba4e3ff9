/*
 * Copies the colours of a shared theme record into the scene when the component is enabled: first
 * the two background sprites, then the circle quarters and star colours of the tile template. A
 * missing theme, background or template ends the run with a warning, while a missing sprite,
 * circle or controller costs only its own colours. Nothing is rolled back, so colours applied
 * before a stop stay applied.
 */
#include "scenes/tiles/TilesThemeManager.h"

#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scenes/tiles/BlueTileController.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(TilesThemeManager, [](auto& t) {
    using M = TilesThemeManager;
    t.Field("ThemeSettings", &M::ThemeSettings)
        .Field("BackgroundOddObject", &M::BackgroundOddObject)
        .Field("BackgroundEvenObject", &M::BackgroundEvenObject)
        .Field("TilePrefab", &M::TilePrefab);
});

namespace {
// Colours one background; false when the object is missing, which ends the theming.
bool ApplyBackground(SceneObject* object, const Color& color, std::string_view slot, std::string_view field) {
    if (!object) {
        Log::Warning(std::string(slot) + " is not assigned. Please assign a target GameObject.");
        return false;
    }
    if (auto* sprite = object->GetComponent<SpriteRenderer>()) {
        sprite->SetColor(color);
        Log::Info("Applied " + std::string(field) + " to " + object->Name());
    } else {
        // An object without a sprite still returns true below, so an odd background lacking its
        // SpriteRenderer does not keep the even one and the tile from being coloured.
        Log::Warning("SpriteRenderer component not found on " + std::string(slot) + ".");
    }
    return true;
}
}  // namespace

void TilesThemeManager::OnEnable() {
    ApplyTheme();
}

void TilesThemeManager::ApplyTheme() {
    if (!ThemeSettings) {
        Log::Warning("ThemeSettings is not assigned. Please assign a settings file.");
        return;
    }
    // The colours are read during this call only, so a later edit of the shared record shows after
    // the next ApplyTheme.
    const TilesThemeSettings& theme = *ThemeSettings;
    if (!ApplyBackground(BackgroundOddObject.Get(), theme.backgroundColorOdd, "BackgroundOddObject",
                         "backgroundColorOdd"))
        return;
    if (!ApplyBackground(BackgroundEvenObject.Get(), theme.backgroundColorEven, "BackgroundEvenObject",
                         "backgroundColorEven"))
        return;
    // The writes below go to the template object itself, so only tiles copied from it afterwards
    // start with these colours.
    SceneObject* tile = TilePrefab.Get();
    if (!tile) {
        Log::Warning("TilePrefab is not assigned. Please assign a target GameObject.");
        return;
    }
    if (SceneObject* circle = tile->FindChild("tileCircle")) {
        // Pairs each child name with its theme colour. The colours are references into the theme
        // record, which ThemeSettings keeps alive while the table is in use.
        const struct {
            const char* child;
            const char* field;
            const Color& color;
        } quarters[] = {{"UpperLeft", "tileCircleUpperLeft", theme.tileCircleUpperLeft},
                        {"UpperRight", "tileCircleUpperRight", theme.tileCircleUpperRight},
                        {"LowerRight", "tileCircleLowerRight", theme.tileCircleLowerRight},
                        {"LowerLeft", "tileCircleLowerLeft", theme.tileCircleLowerLeft}};
        for (const auto& q : quarters) {
            SceneObject* part = circle->FindChild(q.child);
            // A missing child and a child without a sprite end in the same warning, and the other
            // quarters are still coloured.
            SpriteRenderer* sprite = part ? part->GetComponent<SpriteRenderer>() : nullptr;
            if (!sprite) {
                Log::Warning(std::string("SpriteRenderer ") + q.child + " not found on tileCircle.");
                continue;
            }
            sprite->SetColor(q.color);
            Log::Info(std::string("Applied ") + q.field + " to " + part->Name());
        }
    } else {
        Log::Warning("tileCircle not found on TilePrefab.");
    }
    if (auto* controller = tile->GetComponent<BlueTileController>()) {
        // Sets the list to exactly two entries, whatever the template held, which makes both
        // indexed writes valid: index 0 is the odd colour, index 1 the even one.
        controller->spriteColors.resize(2);
        controller->spriteColors[0] = theme.tileStarColorOdd;
        Log::Info("Applied tileStarColorOdd to " + tile->Name());
        controller->spriteColors[1] = theme.tileStarColorEven;
        Log::Info("Applied tileStarColorEven to " + tile->Name());
    } else {
        Log::Warning("BlueTileController not found on TilePrefab.");
    }
}

}  // namespace ambient
