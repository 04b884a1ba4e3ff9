/*
 * Implements arithmetic on a set of nine environment signals that can be reached by name or by
 * index. The SIGNALS table of member pointers ties the two together: indexing, filling, summing
 * and the pairwise operations go through it, so its order defines what each index means.
 */
#include "scenes/painting/ProximityVector.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/data/TypeRegistry.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(ProximityVector, [](auto& t) {
    using P = ProximityVector;
    t.Field("unknownness", &P::unknownness)
        .Field("dayness", &P::dayness)
        .Field("cloudiness", &P::cloudiness)
        .Field("drippiness", &P::drippiness)
        .Field("coldness", &P::coldness)
        .Field("clearness", &P::clearness)
        .Field("nooniness", &P::nooniness)
        .Field("nightiness", &P::nightiness)
        .Field("dayProgress", &P::dayProgress);
});

namespace {

// The nine signals in index order.
constexpr float ProximityVector::*SIGNALS[ProximityVector::LENGTH] = {
    &ProximityVector::unknownness, &ProximityVector::dayness,    &ProximityVector::cloudiness,
    &ProximityVector::drippiness,  &ProximityVector::coldness,   &ProximityVector::clearness,
    &ProximityVector::nooniness,   &ProximityVector::nightiness, &ProximityVector::dayProgress};

// Applies f to each signal of a and b and collects the results; a one-vector operation passes the
// same vector twice, as Clamp does. A further signal needs a larger LENGTH, a SIGNALS entry, and a
// place in the constructor, the registration and ToString.
template <class F>
ProximityVector Each(const ProximityVector& a, const ProximityVector& b, F&& f) {
    ProximityVector out;
    for (auto m : SIGNALS) out.*m = f(a.*m, b.*m);
    return out;
}

}  // namespace

// Overwrites the member defaults too, so ProximityVector(0.0f) has unknownness 0, whereas the
// default constructor leaves it at 1.
ProximityVector::ProximityVector(float all) {
    for (auto m : SIGNALS) this->*m = all;
}

ProximityVector::ProximityVector(float u, float d, float c, float r, float co, float cl, float n, float ni,
                                 float p)
    : unknownness(u),
      dayness(d),
      cloudiness(c),
      drippiness(r),
      coldness(co),
      clearness(cl),
      nooniness(n),
      nightiness(ni),
      dayProgress(p) {}

float ProximityVector::operator[](int i) const {
    return i >= 0 && i < LENGTH ? this->*SIGNALS[i] : 0.0f;
}

void ProximityVector::Set(int i, float value) {
    if (i >= 0 && i < LENGTH) this->*SIGNALS[i] = value;
}

float ProximityVector::Total() const {
    float sum = 0;
    for (auto m : SIGNALS) sum += this->*m;
    return sum;
}

std::string ProximityVector::ToString() const {
    return fmt::format("{}, {}, {}, {}, {}, {}, {}, {}, {}", unknownness, dayness, cloudiness, drippiness,
                       coldness, clearness, nooniness, nightiness, dayProgress);
}

// Gives one absolute difference per signal, not a single distance: 0.2 against 0.7 gives 0.5.
ProximityVector ProximityVector::MDistances(const ProximityVector& a, const ProximityVector& b) {
    return Each(a, b, [](float x, float y) { return std::fabs(x - y); });
}
ProximityVector ProximityVector::Scale(const ProximityVector& a, const ProximityVector& b) {
    return Each(a, b, [](float x, float y) { return x * y; });
}
// Keeps the sign, so the order of the arguments matters: 0.2 less 0.7 gives -0.5.
ProximityVector ProximityVector::Subtract(const ProximityVector& a, const ProximityVector& b) {
    return Each(a, b, [](float x, float y) { return x - y; });
}
ProximityVector ProximityVector::Clamp(const ProximityVector& a, float low, float high) {
    // std::clamp requires low to be no greater than high; otherwise the behaviour is undefined.
    return Each(a, a, [=](float x, float) { return std::clamp(x, low, high); });
}

}  // namespace ambient
