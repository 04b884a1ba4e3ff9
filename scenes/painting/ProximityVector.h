#pragma once
#include <string>

#include "engine/data/Reflect.h"

namespace ambient {

// A profile over the environment signals, one weight per signal in a fixed order; bundles carry one
// to say which weather and hour their texture suits.
struct ProximityVector {
    static constexpr int LENGTH = 9;

    float unknownness = 1;
    float dayness = 0;
    float cloudiness = 0;
    float drippiness = 0;
    float coldness = 0;
    float clearness = 0;
    float nooniness = 0;
    float nightiness = 0;
    float dayProgress = 0;

    ProximityVector() = default;
    explicit ProximityVector(float all);
    ProximityVector(float unknownness, float dayness, float cloudiness, float drippiness, float coldness,
                    float clearness, float nooniness, float nightiness, float dayProgress);

    // Reads outside 0…8 give 0; writes outside are ignored.
    float operator[](int i) const;
    void Set(int i, float value);
    static constexpr int Length() { return LENGTH; }
    void Clear() { *this = ProximityVector(0.0f); }
    float Total() const;
    std::string ToString() const;

    static ProximityVector MDistances(const ProximityVector& a, const ProximityVector& b);
    static ProximityVector Scale(const ProximityVector& a, const ProximityVector& b);
    static ProximityVector Subtract(const ProximityVector& a, const ProximityVector& b);
    static ProximityVector Clamp(const ProximityVector& a, float low, float high);

    friend bool operator==(const ProximityVector&, const ProximityVector&) = default;
};
AMBIENT_DECLARE_TYPE(ProximityVector);

}  // namespace ambient
