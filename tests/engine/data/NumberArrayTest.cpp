/*
 * Tests float and double arrays spread over nested objects, lists and repeated keys. The mapper
 * reads such arrays in the checking pass and writes them later, so the two passes must agree on
 * which array belongs to which field. One test checks the placement and reuses the mapper for a
 * second document; the other puts an error after good arrays and expects no change at all.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/data/JsonMapper.h"
#include "engine/data/Reflect.h"
#include "engine/data/TypeRegistry.h"

namespace ambient::testdata {

struct Arrays {
    // The non-empty defaults make an untouched array distinguishable from one that was emptied.
    std::vector<float> f = {1.0f};
    std::vector<double> d = {2.0};
    std::int32_t n = 0;
};
AMBIENT_DECLARE_TYPE(Arrays);

struct ArrayHolder {
    std::vector<float> first = {7.0f};
    std::vector<Arrays> items;
    Arrays inner;
};
AMBIENT_DECLARE_TYPE(ArrayHolder);

AMBIENT_REGISTER_TYPE(Arrays, [](auto& t) {
    t.Field("f", &Arrays::f).Field("d", &Arrays::d).Field("n", &Arrays::n);
});
AMBIENT_REGISTER_TYPE(ArrayHolder, [](auto& t) {
    t.Field("first", &ArrayHolder::first)
        .Field("items", &ArrayHolder::items)
        .Field("inner", &ArrayHolder::inner);
});

namespace {

// Float arrays are read while the document is checked and written after; every array must land in
// its own field whatever the nesting, repetition and number forms.
TEST(NumberArrays, EachArrayLandsInItsOwnField) {
    JsonMapper mapper;
    ArrayHolder h;
    // 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer, and becomes 2^64 as
    // a float. The list items leave out different arrays, and "inner" gives "d" before "f" and "f"
    // twice, so placement by registration order or by a simple count would go wrong.
    mapper.FromJsonOverwrite(R"({"first": [1, -2, 18446744073709551615, 2.5e-3, -0.0],
        "items": [{"f": [3], "d": [1e300, -4]}, {"n": 2}, {"f": [], "d": [5.5]}],
        "inner": {"d": [9, 10], "f": [11], "f": [12, 13]}})",
                             h);
    EXPECT_EQ(h.first, (std::vector<float>{1.0f, -2.0f, 18446744073709551615.0f, 2.5e-3f, -0.0f}));
    ASSERT_EQ(h.items.size(), 3u);
    EXPECT_EQ(h.items[0].f, (std::vector<float>{3.0f}));
    EXPECT_EQ(h.items[0].d, (std::vector<double>{1e300, -4.0}));
    EXPECT_EQ(h.items[1].f, (std::vector<float>{1.0f}));  // a fresh element keeps its defaults
    EXPECT_EQ(h.items[2].f, (std::vector<float>{}));
    EXPECT_EQ(h.items[2].d, (std::vector<double>{5.5}));
    EXPECT_EQ(h.inner.d, (std::vector<double>{9.0, 10.0}));
    EXPECT_EQ(h.inner.f, (std::vector<float>{12.0f, 13.0f}));  // the last of a repeated key wins

    // The same mapper again, fewer arrays: nothing of the previous document is reused.
    mapper.FromJsonOverwrite(R"({"inner": {"f": [4]}})", h);
    EXPECT_EQ(h.inner.f, (std::vector<float>{4.0f}));
    // "first" is absent from the second text, so the five numbers of the first document remain.
    EXPECT_EQ(h.first.size(), 5u);
}

TEST(NumberArrays, ABadArrayAnywhereLeavesEveryArrayAsItWas) {
    struct Case {
        const char* text;
        const char* path;
    };
    // Each text begins with a valid "first" array, and the error follows in a later array or, in
    // the last row, in a plain integer field. By then good numbers have been read, and they must
    // be discarded.
    const Case cases[] = {
        {R"({"first": [1, 2], "inner": {"f": [1, "x"]}})", "inner.f[1]"},
        {R"({"first": [1, 2], "inner": {"f": [1, 1e39]}})", "inner.f[1]"},
        {R"({"first": [1, 2], "items": [{"d": [1, null]}]})", "items[0].d[1]"},
        {R"({"first": [1, 2], "items": [{"f": [1]}, {"f": [[2]]}]})", "items[1].f[0]"},
        {R"({"first": [1, 2], "inner": {"f": [3], "n": 0.5}})", "inner.n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonMapper mapper;
        ArrayHolder h;
        try {
            mapper.FromJsonOverwrite(c.text, h);
            ADD_FAILURE() << "accepted";
        } catch (const JsonTypeError& e) {
            EXPECT_EQ(e.FieldPath(), c.path) << e.what();
        }
        // These are the defaults from the struct definitions, so any early write would show.
        EXPECT_EQ(h.first, (std::vector<float>{7.0f}));
        EXPECT_EQ(h.inner.f, (std::vector<float>{1.0f}));
        EXPECT_TRUE(h.items.empty());
    }
}

}  // namespace
}  // namespace ambient::testdata
