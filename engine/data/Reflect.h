#pragma once
// The light header a registered type includes in its own header.
//
// Registration scheme (why it survives static-library linking): a registered type declares a
// describe function in its header, either inside the class (AMBIENT_REFLECT, which also grants
// the registration access to private fields) or beside it (AMBIENT_DECLARE_TYPE). The type's .cpp
// defines it with AMBIENT_REGISTER_TYPE, which also registers eagerly at static initialisation.
// `TypeOf<T>()` calls that function, so code that maps or looks up a T keeps the .cpp linked.
// Types only ever found by name (components created from scene files) are kept by the build: each
// library gets a generated source naming every type its sources register, and its consumers are
// linked to keep that source (cmake/LinkRegisteredTypes.cmake). Adding a component is therefore
// its registration line alone; a module's `Register<Module>Types()` holds only what the macros do
// not (components registered without fields, asset hooks, the types of the modules it builds on).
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
