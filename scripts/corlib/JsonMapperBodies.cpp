// LitJson.JsonMapper and JsonException: JSON text to JsonData and values back to text, over nlohmann's
// ordered JSON (members keep their text order; a repeated member name keeps its first place and its
// last value). A fault in the text raises JsonException with its 1-based line and column (UTF-16 units).
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "mscorlib.Collections.gen.h"
#include "mscorlib.Json.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "scripts/corlib/JsonSupport.h"
#include "scripts/corlib/Raising.h"
#include "scripts/corlib/TextPosition.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Data = LitJson_JsonData_t;
using ObjectList = System_Collections_Generic_List_1_Object_t;
using Native = nlohmann::ordered_json;

namespace zentu::corlib::json
{
namespace
{

// For faults without a text position. The leading :: is needed because a plain `corlib` inside
// this namespace would mean zentu::corlib.
[[noreturn]] void RaiseJson(const std::string& message)
{
    ::corlib::Raise(New_LitJson_JsonException_String(Str(message)));
}

[[noreturn]] void RaiseDepth()
{
    RaiseJson("Max allowed object depth reached while trying to export from type LitJson.JsonData");
}

int32_t Count(ObjectList* list) { return Call_System_Collections_Generic_List_1_Object_get_Count(list); }
ManagedObject* At(ObjectList* list, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Object_get_Item_Int32(list, i);
}

// Walks the value tree depth first, with the root at depth 0. The depth limit also ends the walk
// when a collection contains itself, which would otherwise recurse until the stack ran out.
Native ToNativeAt(Data* value, int depth)
{
    // A null reference, such as a member stored as null, becomes JSON null.
    if (value == nullptr)
        return nullptr;
    if (depth > kMaxDepth)
        RaiseDepth();
    switch (value->type)
    {
    case kObject:
    {
        // Starting from an explicit object makes one without members come out as {} and not as
        // null. `keys` and `values` are read in step, by the same index.
        Native object = Native::object();
        for (int32_t i = 0; i < Count(value->keys); ++i)
            object[Utf8(reinterpret_cast<ManagedString*>(At(value->keys, i)))] =
                ToNativeAt(reinterpret_cast<Data*>(At(value->values, i)), depth + 1);
        return object;
    }
    case kArray:
    {
        Native array = Native::array();
        for (int32_t i = 0; i < Count(value->values); ++i)
            array.push_back(ToNativeAt(reinterpret_cast<Data*>(At(value->values, i)), depth + 1));
        return array;
    }
    case kString:
        // A string value may hold a null reference, which Utf8 is not asked to convert.
        return value->stringValue ? Native(Utf8(value->stringValue)) : Native(nullptr);
    case kInt:
    case kLong:
        return value->longValue;
    case kDouble:
        return value->doubleValue;
    case kBoolean:
        return value->boolValue;
    default:
        return nullptr;
    }
}

} // namespace

// Setting the type is what creates the lists that FromNative then adds to directly, so `kind` has
// to be kObject or kArray.
static Data* NewData(int32_t kind)
{
    Data* data = New_LitJson_JsonData();
    LitJson_JsonData_SetJsonType_LitJson_JsonType(data, kind, nullptr);
    return data;
}

// The reverse of ToNativeAt. The caller passes the depth already reached, so a JsonData nested
// inside a mapped object still counts against the same limit.
Data* FromNative(const Native& value, int depth)
{
    if (depth > kMaxDepth)
        RaiseJson("The JSON text is nested deeper than " + std::to_string(kMaxDepth) + " levels.");
    switch (value.type())
    {
    case Native::value_t::object:
    {
        Data* data = NewData(kObject);
        for (const auto& [key, member] : value.items())
        {
            // Name and child are added in the same pass, which keeps both lists aligned. The
            // native object holds a name once, so no search for an existing key is needed.
            ManagedString* name = Str(key);
            Call_System_Collections_Generic_List_1_Object_Add_T(data->keys, reinterpret_cast<ManagedObject*>(name));
            Data* child = FromNative(member, depth + 1);
            Call_System_Collections_Generic_List_1_Object_Add_T(data->values, child);
        }
        return data;
    }
    case Native::value_t::array:
    {
        Data* data = NewData(kArray);
        for (const Native& element : value)
        {
            Data* child = FromNative(element, depth + 1);
            Call_System_Collections_Generic_List_1_Object_Add_T(data->values, child);
        }
        return data;
    }
    case Native::value_t::string:
        return New_LitJson_JsonData_String(Str(value.get_ref<const std::string&>()));
    case Native::value_t::boolean:
        return New_LitJson_JsonData_Boolean(value.get<bool>());
    case Native::value_t::number_integer:
    {
        const int64_t number = value.get<int64_t>();
        // The smallest fitting type is chosen: -5 becomes an int, and -3000000000 is below the
        // 32-bit minimum and becomes a long.
        if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
            return New_LitJson_JsonData_Int32(static_cast<int32_t>(number));
        return New_LitJson_JsonData_Int64(number);
    }
    case Native::value_t::number_unsigned:
    {
        // The parser stores whole numbers without a minus sign as unsigned, so 5 arrives here.
        // 2147483647 is still an int, 2147483648 becomes a long, and 9223372036854775808 no longer
        // fits a signed 64-bit number and becomes a double, which may round.
        const uint64_t number = value.get<uint64_t>();
        if (number <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return New_LitJson_JsonData_Int32(static_cast<int32_t>(number));
        if (number <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return New_LitJson_JsonData_Int64(static_cast<int64_t>(number));
        return New_LitJson_JsonData_Double(static_cast<double>(number));
    }
    case Native::value_t::number_float:
        return New_LitJson_JsonData_Double(value.get<double>());
    default:
        // JSON null gives a null reference, not a JsonData of type kNone. ToNativeAt writes both
        // as null.
        return nullptr;
    }
}

// The reason nlohmann gives, without its prefix and its own (byte) position.
static std::string Reason(const char* what)
{
    std::string_view text = what;
    const size_t error = text.find("error");
    const size_t colon = text.find(": ", error == std::string_view::npos ? 0 : error);
    return std::string(colon == std::string_view::npos ? text : text.substr(colon + 2));
}

Native Parse(std::string_view text)
{
    try
    {
        // The arguments after the null callback turn exceptions on, which the handlers below rely
        // on, and make the parser skip comments in the text.
        return Native::parse(text.begin(), text.end(), nullptr, true, true);
    }
    catch (const Native::parse_error& e)
    {
        // `byte` counts the characters read, the offending one included.
        const size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        // The offset counts bytes of the UTF-8 text from 0: a `byte` of 1 gives 0, and a `byte` of
        // 0 stays 0 instead of wrapping round.
        const TextPosition at = PositionOf(text, offset);
        ::corlib::Raise(New_LitJson_JsonException_String_Int32_Int32(
            Str("Invalid JSON text at line " + std::to_string(at.line) + ", column " + std::to_string(at.column) +
                ": " + Reason(e.what())),
            at.line, at.column));
    }
    catch (const nlohmann::json::exception& e)
    {
        // Takes the library's other errors, such as a number too large for a double. They carry no
        // byte position. The parse_error handler has to stand before this one, which catches its
        // base class.
        RaiseJson("Invalid JSON text: " + Reason(e.what()));
    }
}

std::string Dump(const Native& value, int indent)
{
    // Invalid UTF-8 (from a lone surrogate) is written as U+FFFD instead of failing the whole text.
    return value.dump(indent, ' ', true, Native::error_handler_t::replace);
}

Native ToNative(Data* value) { return ToNativeAt(value, 0); }

ManagedString* WriteText(Data* value, int indent) { return Str(Dump(ToNative(value), indent)); }

} // namespace zentu::corlib::json

using namespace zentu::corlib::json;

void LitJson_JsonException_ctor_String(LitJson_JsonException_t* self, ManagedString* message_, const ZentuMethod*)
{
    // The base constructor runs first, so that nothing it sets can replace the message given here.
    System_Exception_ctor(self, nullptr);
    self->message = message_;
}
void LitJson_JsonException_ctor_String_Int32_Int32(LitJson_JsonException_t* self, ManagedString* message_,
                                                   int32_t lineNumber_, int32_t column_, const ZentuMethod*)
{
    LitJson_JsonException_ctor_String(self, message_, nullptr);
    self->lineNumber = lineNumber_;
    self->column = column_;
}
int32_t LitJson_JsonException_get_LineNumber(LitJson_JsonException_t* self, const ZentuMethod*)
{
    return self->lineNumber;
}
int32_t LitJson_JsonException_get_Column(LitJson_JsonException_t* self, const ZentuMethod*) { return self->column; }

// An empty or white-space text, and the text "null", give null.
Data* LitJson_JsonMapper_ToObject_String(ManagedString* json_, const ZentuMethod*)
{
    if (json_ == nullptr)
        ::corlib::RaiseArgumentNull("json");
    const std::string text = zentu::corlib::Utf8(json_);
    // Has to be tested before parsing, because the parser reports a text without a value as an
    // error. The four characters are the white space JSON allows.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return nullptr;
    return FromNative(Parse(text), 0);
}

// A null object gives the text null.
ManagedString* LitJson_JsonMapper_ToJson_Object(ManagedObject* obj_, const ZentuMethod*)
{
    return WriteObjectText(obj_);
}

// An empty or white-space text gives null.
ManagedObject* LitJson_JsonMapper_ToObject_System_Type_String(System_Type_t* type_, ManagedString* json_,
                                                              const ZentuMethod*)
{
    if (type_ == nullptr)
        ::corlib::RaiseArgumentNull("type");
    if (json_ == nullptr)
        ::corlib::RaiseArgumentNull("json");
    // The managed Type object carries the runtime's type record in `_impl`, and the class to build
    // is found from that.
    zentu::vm::ManagedClass* klass =
        zentu::vm::ZentuClassFromType(reinterpret_cast<const zentu::vm::ZentuType*>(type_->_impl));
    const std::string text = zentu::corlib::Utf8(json_);
    // This gives null for a value type too, whereas the text "null" raises for one in ReadObject.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return nullptr;
    return ReadObject(klass, Parse(text));
}
