// What the LitJson bodies share: the JsonType values and the conversions between JsonData and
// nlohmann's ordered JSON (defined in JsonMapperBodies.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "mscorlib.Types.gen.h"

namespace zentu::corlib::json
{

// The values of LitJson.JsonType.
enum Kind : int32_t
{
    kNone = 0,
    kObject = 1,
    kArray = 2,
    kString = 3,
    kInt = 4,
    kLong = 5,
    kDouble = 6,
    kBoolean = 7,
};

// Values nested deeper than this are refused both ways, so neither a text nor a value that holds
// itself can exhaust the stack.
constexpr int kMaxDepth = 512;

// The value as JSON; a null reference is JSON null. JsonException past kMaxDepth levels.
nlohmann::ordered_json ToNative(LitJson_JsonData_t* value);
// The JSON text of the value, compact (indent -1) or indented; non-ASCII characters as \u escapes.
vm::ManagedString* WriteText(LitJson_JsonData_t* value, int indent);

// The parsed text (JsonException with the line and column of a fault); the text must not be blank.
nlohmann::ordered_json Parse(std::string_view text);
// The JsonData of a parsed value; null for JSON null.
LitJson_JsonData_t* FromNative(const nlohmann::ordered_json& value, int depth);
std::string Dump(const nlohmann::ordered_json& value, int indent);
// The object mapper (JsonObjectMapping.cpp): any value to text, and a parsed value to an object of the class.
vm::ManagedString* WriteObjectText(vm::ManagedObject* value);
vm::ManagedObject* ReadObject(vm::ManagedClass* klass, const nlohmann::ordered_json& value);

} // namespace zentu::corlib::json
