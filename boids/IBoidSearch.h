#pragma once
#include <concepts>
#include <memory>
#include <type_traits>

#include "boids/IBoid.h"
#include "engine/core/Vector2.h"

namespace ambient {

// A non-owning reference to the callable that receives the boids of a neighbour query. The callable
// may return void, or a bool that is false to stop the enumeration early.
class BoidVisitor {
public:
    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, BoidVisitor> && std::invocable<F&, const IBoid&>)
        BoidVisitor(F&& f)
        : _callable(const_cast<void*>(static_cast<const void*>(std::addressof(f)))) {
        _invoke = [](void* callable, const IBoid& boid) -> bool {
            auto& fn = *static_cast<std::remove_reference_t<F>*>(callable);
            if constexpr (std::is_void_v<std::invoke_result_t<F&, const IBoid&>>) {
                fn(boid);
                return true;
            } else {
                return static_cast<bool>(fn(boid));
            }
        };
    }

    // True to go on.
    bool operator()(const IBoid& boid) const { return _invoke(_callable, boid); }

private:
    void* _callable;
    bool (*_invoke)(void*, const IBoid&);
};

// Neighbour query of the boid simulator.
class IBoidSearch {
public:
    virtual ~IBoidSearch() = default;
    // Visits every registered boid whose squared distance from `position` is at most radius², in
    // registration order. The boid at `position` itself is included: callers skip themselves by
    // identity. Each call is an independent enumeration.
    virtual void FindWithinRadius(const Vector2& position, float radius, BoidVisitor visit) = 0;
};

}  // namespace ambient
