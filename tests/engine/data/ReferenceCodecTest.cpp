// A higher layer's reference type mapped through its own codec and the context's resolver.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/data/JsonMapper.h"
#include "engine/data/TypeRegistry.h"

namespace ambient {
namespace {

struct Asset {
    std::string name;
};

// Points to an asset without owning it, so the table must outlive the reference.
struct AssetRef {
    const Asset* asset = nullptr;
};

class AssetTable : public IReferenceResolver {
public:
    // std::less<> allows a lookup by string_view without building a string. Map nodes do not move
    // when others are inserted, so pointers handed out by Find stay valid while the entry exists.
    std::map<std::string, Asset, std::less<>> assets;
    const Asset* Find(std::string_view path) const;
};

// Resolving may itself map JSON (an asset's own description) while the outer text is being mapped.
struct AssetInfo {
    std::string name;
};
AMBIENT_DECLARE_TYPE(AssetInfo);
AMBIENT_REGISTER_TYPE(AssetInfo, [](TypeBuilder<AssetInfo>& t) { t.Field("name", &AssetInfo::name); });

const Asset* AssetTable::Find(std::string_view path) const {
    AssetInfo info;
    // A complete second mapping inside the outer one, so it must not disturb the outer mapping's
    // state. AssetInfo has no "texture" field, and the unknown key is ignored.
    FromJsonOverwrite(R"({"name": "described", "texture": 1})", info);
    if (info.name != "described") return nullptr;
    auto it = assets.find(path);
    return it == assets.end() ? nullptr : &it->second;
}

}  // namespace

// A specialisation has to stand in the namespace of its template, not in the unnamed one, and
// before the first use that would instantiate it, so it comes ahead of Material.
template <>
struct FieldCodec<AssetRef> {
    static constexpr FieldKind KIND = FieldKind::Reference;
    static const AssetTable* Table(MappingContext& ctx) {
        // Gives null both when no resolver was passed and when it is of another type, so Check
        // handles the two alike.
        return dynamic_cast<const AssetTable*>(ctx.Resolver());
    }
    // Validates without touching the target field. Whatever passes here must be something that
    // Apply can store without failing.
    static bool Check(const JsonValue& v, MappingContext& ctx) {
        if (v.IsNull()) return true;
        if (!v.IsString()) return ctx.Fail("expected asset path or null");
        const AssetTable* table = Table(ctx);
        if (!table) return ctx.Fail("no asset table to resolve against");
        // Fail is called only when the lookup finds nothing, because || stops at the first true
        // operand.
        return table->Find(v.GetString()) || ctx.Fail("no asset '" + std::string(v.GetString()) + "'");
    }
    static void Apply(const JsonValue& v, AssetRef& out, MappingContext& ctx) {
        // Table is used without a null test because Check has already accepted the same value with
        // the same context. The path is looked up again rather than remembered.
        out.asset = v.IsNull() ? nullptr : Table(ctx)->Find(v.GetString());
    }
    static void Write(const AssetRef& value, JsonWriter& w) {
        // Writes the asset's own name, not its key in the table, so the text reads back only where
        // the two are equal, as in the test below.
        if (value.asset)
            w.String(value.asset->name);
        else
            w.Null();
    }
};

namespace {

struct Material {
    AssetRef texture;
    std::vector<AssetRef> slides;
};
AMBIENT_DECLARE_TYPE(Material);
AMBIENT_REGISTER_TYPE(Material, [](TypeBuilder<Material>& t) {
    t.Field("texture", &Material::texture).Field("slides", &Material::slides);
});

TEST(ReferenceCodec, ResolvesThroughTheContextAndFailsWithoutChange) {
    AssetTable table;
    table.assets["koi.png"] = {"koi.png"};
    table.assets["leaf.png"] = {"leaf.png"};
    Material m;
    FromJsonOverwrite(R"({"texture": "koi.png", "slides": ["leaf.png", null]})", m, &table);
    ASSERT_NE(m.texture.asset, nullptr);
    EXPECT_EQ(m.texture.asset->name, "koi.png");
    ASSERT_EQ(m.slides.size(), 2u);
    EXPECT_EQ(m.slides[1].asset, nullptr);
    EXPECT_EQ(ToJson(m), R"({"texture":"koi.png","slides":["leaf.png",null]})");

    try {
        // The null texture and the first slide are valid; only the second slide fails. The texture
        // must still be koi.png afterwards, although its new value had passed.
        FromJsonOverwrite(R"({"texture": null, "slides": ["koi.png", "gone.png"]})", m, &table);
        ADD_FAILURE() << "accepted a dangling reference";
    } catch (const JsonTypeError& e) {
        EXPECT_EQ(e.FieldPath(), "slides[1]");
        EXPECT_NE(std::string(e.what()).find("no asset 'gone.png'"), std::string::npos);
    }
    EXPECT_EQ(m.texture.asset->name, "koi.png");
    // No resolver is given here, so even a path that the table knows must be refused.
    EXPECT_THROW(FromJsonOverwrite(R"({"texture": "koi.png"})", m), JsonTypeError);
}

}  // namespace
}  // namespace ambient
