/*
 * Exercises the type registry from lookup to use. A TypeInfo, reached through the registry or
 * through TypeOf, yields fields and methods by name, and these then read, fill or call a live
 * object passed in by pointer. The last test joins this with the JSON mapper, so that members
 * declared on a base are loaded, invoked and written through the derived type.
 */
#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/data/JsonMapper.h"
#include "engine/data/TypeRegistry.h"

namespace ambient::testdata {
namespace {

TEST(TypeRegistry, FindsTypesAndEnumsByNameAndByType) {
    TypeRegistry& r = TypeRegistry::Get();
    EXPECT_EQ(r.Find("Sample"), &TypeOf<Sample>());
    EXPECT_EQ(r.Find(typeid(Sample)), &TypeOf<Sample>());
    EXPECT_EQ(r.Find("NoSuchType"), nullptr);
    ASSERT_NE(r.FindEnum("Mode"), nullptr);
    EXPECT_EQ(r.FindEnum(typeid(Mode)), &DescribeEnum(TypeTag<Mode>{}));

    const TypeInfo& t = TypeOf<Sample>();
    ASSERT_GE(t.Fields().size(), 2u);
    EXPECT_EQ(t.Fields()[0]->Name(), "lux");  // registration order
    const FieldInfo* f = t.FindField("_hidden");
    ASSERT_NE(f, nullptr);
    Sample s;
    // Get gives a pointer into the object only for the field's own type: asking this float for an
    // int yields null, not a converted value.
    EXPECT_EQ(*f->Get<float>(&s), 3.0f);
    EXPECT_EQ(f->Get<int>(&s), nullptr);
    EXPECT_EQ(t.FindField("depth")->Kind(), FieldKind::List);
}

TEST(TypeRegistry, DuplicateNamesAreRejected) {
    // This TypeInfo is built by hand, so the repeated field never touches a registered type.
    TypeInfo t("Twice", typeid(int));
    TypeBuilder<Wind> b(t);
    b.Field("label", &Wind::label);
    EXPECT_THROW(b.Field("label", &Wind::label), std::logic_error);
    EXPECT_THROW(TypeRegistry::Get().Register<Wind>("Wind", [](auto&) {}), std::logic_error);
}

TEST(TypeRegistry, MethodsAreInvokedByName) {
    Receiver r;
    const TypeInfo& t = TypeOf<Receiver>();
    EXPECT_TRUE(t.Invoke(&r, "UpdateData", R"({"energy": []})"));
    EXPECT_EQ(r.received, R"({"energy": []})");
    EXPECT_TRUE(t.Invoke(&r, "Rename", "koi"));
    EXPECT_EQ(r.name, "koi");
    EXPECT_FALSE(t.Invoke(&r, "updateData", "x"));  // names are case-sensitive
}

TEST(TypeRegistry, BaseFieldsAndMethodsReachTheBaseInsideTheDerivedObject) {
    DerivedReceiver d;
    const TypeInfo& t = TypeOf<DerivedReceiver>();
    FromJsonOverwrite(R"({"_weight": 42, "extra": 6})", d);
    EXPECT_EQ(d._weight, 42);
    EXPECT_EQ(d.extra, 6);
    // An untouched pad shows that writing the base's field did not spill into the derived object's
    // own members.
    EXPECT_EQ(d.pad[0], 0.0);
    EXPECT_TRUE(t.Invoke(&d, "UpdateData", "frame"));
    EXPECT_EQ(d.received, "frame");
    EXPECT_TRUE(t.Invoke(&d, "Reset", ""));
    EXPECT_EQ(d.extra, 0);
    EXPECT_EQ(ToJson(d), R"({"_weight":42,"extra":0})");
}

}  // namespace
}  // namespace ambient::testdata
