/*
 * Turns a float vector into an integer one by applying the matching Mathf conversion to x and y
 * independently.
 */
#include "engine/core/Vector2Int.h"

#include "engine/core/Mathf.h"

namespace ambient {

Vector2Int Vector2Int::RoundToInt(Vector2 v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)};
}
Vector2Int Vector2Int::FloorToInt(Vector2 v) {
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)};
}
Vector2Int Vector2Int::CeilToInt(Vector2 v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)};
}

}  // namespace ambient
