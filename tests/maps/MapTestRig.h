#pragma once
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "engine/scene/Runtime.h"
#include "maps/FilterMap.h"
#include "maps/MapSource.h"
#include "maps/MapsTypes.h"
#include "radar/RadarData.h"
#include "radar/RadarProcessed.h"

namespace ambient::maptest {

// A map source under the test's control: values, size, readiness, maximum and generation.
class GridMap : public MapSource {
public:
    std::vector<float> values;
    int width = 12, height = 12;
    bool ready = true;
    float maxValue = 19.0f;
    int generation = 1;

    std::span<const float> GetMap() override { return values; }
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    bool IsReady() override { return ready; }
    float GetMaxValue() override { return maxValue; }
    int GetGenerationId() override { return generation; }

    void Resize(int w, int h, float fill = 0.0f) {
        width = w;
        height = h;
        values.assign(static_cast<size_t>(w * h), fill);
    }
    float& At(int x, int y) { return values[static_cast<size_t>(x + y * width)]; }
    // The next radar frame.
    void NextFrame() { ++generation; }
};

// A fresh runtime with a grid source, and helpers to add maps and a radar owner to them.
class MapRig : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterMapsTypes();
        object = runtime.CreateObject("Maps");
        grid = object->AddComponent<GridMap>();
        grid->Resize(12, 12);
    }

    template <class T>
    T* Filter(MapSource* source) {
        T* f = object->AddComponent<T>();
        f->source = source;
        return f;
    }

    // A radar owner with a 12 × 12 grid as if a first frame had arrived.
    RadarData* AddRadar() {
        RadarData* radar = runtime.CreateObject("Radar")->AddComponent<RadarData>();
        RadarProcessed& p = radar->radarProcessed;
        p.azimuthBinCount = p.elevationBinCount = 12;
        p.depthSpatialSmoothed = &p.postSpatialAlpha;
        radar->radarGenerationId = 1;
        return radar;
    }

    static std::vector<float> Row(std::span<const float> map, int y, int width = 12) {
        return std::vector<float>(map.begin() + y * width, map.begin() + (y + 1) * width);
    }

    Runtime runtime;
    SceneObject* object = nullptr;
    GridMap* grid = nullptr;
};

}  // namespace ambient::maptest
