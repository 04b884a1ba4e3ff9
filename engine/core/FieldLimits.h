#pragma once
#include <string_view>

namespace ambient {

// Limits for values a component takes from package data, each cut with a warning naming the owner
// and the field, so that a typing error in a package degrades one value instead of the scene.

// A count that sizes a list or a number of copies, kept within [low, max]. A count above max would
// allocate or loop for gigabytes; it is cut with a warning ("FishSceneDirector: _fishCount 1000000000
// is more than 1024; keeping 1024"). Below low it is raised quietly, as the callers always did.
int LimitCount(std::string_view owner, std::string_view field, int value, int low, int max);

// A value that ends up in a transform (a position, a scale), kept within ±max: beyond the scene's
// range it composes to inf − inf, a NaN pose in the renderer.
float LimitMagnitude(std::string_view owner, std::string_view field, float value, float max);

// A value kept within [low, high] with the same warning; NaN is kept as the value in range nearest 0.
float LimitRange(std::string_view owner, std::string_view field, float value, float low, float high);

// Decides whether a limit's warning is written. The scene layer installs one that keeps each
// message to its first since the scene load: every copy of a template holds the same bad field, and
// a wall of a hundred tiles said so a hundred times. Without a filter every warning is written.
using FieldLimitFilter = bool (*)(std::string_view message);
void SetFieldLimitFilter(FieldLimitFilter filter);

}  // namespace ambient
