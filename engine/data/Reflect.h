#pragma once
// The light header a registered type includes in its own header.
//
// Registration scheme (why it survives static-library linking): a registered type declares a
// describe function in its header, either inside the class (AMBIENT_REFLECT, which also grants
// the registration access to private fields) or beside it (AMBIENT_DECLARE_TYPE). The type's .cpp
// defines it with AMBIENT_REGISTER_TYPE. `TypeOf<T>()` calls that function, so any code that maps
// or looks up a T references the .cpp and the linker keeps it. The .cpp also registers eagerly
// at static-initialisation time when it is linked anyway. Types that are only ever found by name
// (components created from scene files) are pulled in by each module's `Register<Module>Types()`
// function, which calls `TypeOf<T>()` for them and which the runtime and tests call.
//
// Enumerations declare their names inline in the header with AMBIENT_ENUM, so nothing is dropped.

namespace ambient {

class TypeInfo;
class EnumInfo;

// Carries a type through argument-dependent lookup to its describe function.
template <class T>
struct TypeTag {};

}  // namespace ambient

// Inside the class body; the describe function becomes a friend so private tuning fields can be
// registered by member pointer.
#define AMBIENT_REFLECT(Type) friend const ::ambient::TypeInfo& DescribeType(::ambient::TypeTag<Type>)

// At namespace scope after the type, in the type's namespace, for types with public fields.
#define AMBIENT_DECLARE_TYPE(Type) const ::ambient::TypeInfo& DescribeType(::ambient::TypeTag<Type>)
