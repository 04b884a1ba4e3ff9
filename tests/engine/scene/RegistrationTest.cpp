// Components are found by the name a scene file gives, so nothing in a program refers to most of
// them: the build must keep a registered type of a static library without any list naming it.
#include <gtest/gtest.h>

#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"

using namespace ambient;

TEST(Registration, ComponentOfALibraryIsKeptByItsRegistrationLineAlone) {
    const ComponentType* type = ComponentRegistry::Instance().Find("ArchivedProbe");
    ASSERT_NE(type, nullptr) << "the linker dropped a registered component nothing names";
    const TypeInfo* info = TypeRegistry::Get().Find("ArchivedProbe");
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->FindField("probeValue"), nullptr);
}
