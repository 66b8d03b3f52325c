#pragma once

// The type registry's types by name only.
namespace engine {

class Registry;
class RefSink;
struct FieldInfo;
struct OperationInfo;
struct TypeInfo;
template <class T>
class TypeBuilder;

} // namespace engine
