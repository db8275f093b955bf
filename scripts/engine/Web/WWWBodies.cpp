// WWW's managed logic: handing URL, body and headers to the download, the response headers as a table, the
// text decoded in the content type's charset, and the release of the download by Dispose (cancelling) and
// by the finalizer (not cancelling).
#include <string>

#include "VornaEngine.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using WWW = VornaEngine::WWW;
using ObjectTable = System_Collections_Generic_Dictionary_2_Object_Object_t;
using ObjectTableEnumerator = System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_t;
using TextTable = System_Collections_Generic_Dictionary_2_String_String_t;

namespace
{
const char kContentTypeKey[] = "CONTENT-TYPE";
const char kStatusKey[] = "STATUS";
const char kStatusPrefix[] = "HTTP/";
const char16_t kNameValueSeparator[] = u": ";
const char kCharsetName[] = "CHARSET";
const char kUnsupportedBefore[] = "Unsupported encoding: '";
const char kUnsupportedAfter[] = "'";

std::string Utf8(ManagedString* s) { return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string(); }

[[noreturn]] void RaiseEngineException(const char* message)
{
    auto* exception = zentu::gen::Allocate<VornaEngine::VornaException>(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_VornaException));
    System_Exception_ctor(exception, nullptr);
    exception->message = zentu::vm::ZentuApiStringNew(message);
    zentu::vm::ZentuRaiseException(reinterpret_cast<zentu::vm::ManagedObject*>(exception));
}

std::string UpperAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string Trim(const std::string& text, const char* set)
{
    const size_t first = text.find_first_not_of(set);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(set) - first + 1);
}
ManagedArray* FlattenTable(ObjectTable* table)
{
    if (table == nullptr)
        return nullptr;
    const int32_t count = Call_System_Collections_Generic_Dictionary_2_Object_Object_get_Count(table);
    ManagedArray* flat = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String), count * 2);
    ObjectTableEnumerator* entries = Call_System_Collections_Generic_Dictionary_2_Object_Object_GetEnumerator(table);
    int32_t index = 0;
    try
    {
        while (Call_System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_MoveNext(entries))
        {
            const auto entry =
                Call_System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_get_Current(entries);
            for (zentu::vm::ManagedObject* item : {entry.key, entry.value})
            {
                ManagedString* text = reinterpret_cast<System::Object*>(zentu::gen::NotNull(item))->ToString();
                *static_cast<ManagedString**>(
                    zentu::vm::ZentuArrayGetElementAddress(flat, sizeof(ManagedString*), index++)) = text;
            }
        }
    }
    catch (...)
    {
        Call_System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_Dispose(entries);
        throw;
    }
    Call_System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_Dispose(entries);
    return flat;
}

// A table of texts runs the code its instance shares with the table of objects (the same layout and
// bodies for every pair of reference types).
ObjectTable* AsObjectTable(TextTable* table) { return reinterpret_cast<ObjectTable*>(table); }

TextTable* NewTextTable()
{
    auto* table = zentu::gen::Allocate<TextTable>(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Collections_Generic_Dictionary_2_String_String));
    Call_System_Collections_Generic_Dictionary_2_Object_Object_ctor(AsObjectTable(table));
    return table;
}

void SetText(TextTable* table, ManagedString* key, ManagedString* value)
{
    Call_System_Collections_Generic_Dictionary_2_Object_Object_set_Item_TKey_TValue(
        AsObjectTable(table), reinterpret_cast<zentu::vm::ManagedObject*>(key),
        reinterpret_cast<zentu::vm::ManagedObject*>(value));
}

// Null when the table has no such key.
ManagedString* FindText(TextTable* table, const char* key)
{
    zentu::vm::ManagedObject* value = nullptr;
    Call_System_Collections_Generic_Dictionary_2_Object_Object_TryGetValue_TKey_TValueRef(
        AsObjectTable(zentu::gen::NotNull(table)),
        reinterpret_cast<zentu::vm::ManagedObject*>(zentu::vm::ZentuApiStringNew(key)), &value);
    return reinterpret_cast<ManagedString*>(value);
}

System::String* AsString(ManagedString* text) { return reinterpret_cast<System::String*>(text); }

ManagedString* Substring(ManagedString* text, int32_t start, int32_t length)
{
    return AsString(text)->Substring(start, length);
}
} // namespace

void VornaEngine_WWW_ctor_String(WWW* self, ManagedString* url_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->InitWWW(url_, nullptr, nullptr);
}

void VornaEngine_WWW_Dispose(WWW* self, const ZentuMethod*) { self->DestroyWWW(true); }

void VornaEngine_WWW_Finalize(WWW* self, const ZentuMethod*)
{
    // The base finalizer runs whether the release returns or raises; a raised exception goes on afterwards.
    try
    {
        self->DestroyWWW(false);
    }
    catch (...)
    {
        Call_System_Object_Finalize(self);
        throw;
    }
    Call_System_Object_Finalize(self);
}

ManagedString* VornaEngine_WWW_get_text(WWW* self, const ZentuMethod*)
{
    if (!self->isDone())
        RaiseEngineException("WWW is not ready downloading yet");
    System::Text::Encoding* encoding = self->GetTextEncoding();
    ManagedArray* bytes = zentu::gen::NotNull(self->bytes());
    return CallVirtual_System_Text_Encoding_GetString_ByteArray_Int32_Int32(
        encoding, bytes, 0, static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(bytes)));
}

// A new texture of the downloaded picture, read by the texture loader (bytes that are no PNG or JPEG give
// its 8 x 8 placeholder picture); null while the request runs, after an error and for no bytes.
VornaEngine::Texture2D* VornaEngine_WWW_get_texture(WWW* self, const ZentuMethod*)
{
    if (!self->isDone() || self->error() != nullptr)
        return nullptr;
    ManagedArray* bytes = self->bytes();
    if (bytes == nullptr || zentu::vm::ZentuArrayGetLength(bytes) == 0)
        return nullptr;
    VornaEngine::Texture2D* texture = New_VornaEngine_Texture2D_Int32_Int32(2, 2);
    if (texture->LoadImage(bytes))
        return texture;
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(texture);
    return nullptr;
}

System::Text::Encoding* VornaEngine_WWW_get_defaultEncoding(const ZentuMethod*)
{
    return System::Text::Encoding::ASCII();
}

// The charset parameter of the content type; UTF-8 when there is none, and UTF-8 after a log line when it
// names no encoding the class library has.
System::Text::Encoding* VornaEngine_WWW_GetTextEncoding(WWW* self, const ZentuMethod*)
{
    ManagedString* contentType = FindText(self->responseHeaders(), kContentTypeKey);
    if (contentType == nullptr)
        return System::Text::Encoding::UTF8();
    const std::string value = Utf8(contentType);
    const size_t charset = UpperAscii(value).find(kCharsetName);
    if (charset == std::string::npos)
        return System::Text::Encoding::UTF8();
    const size_t equals = value.find('=', charset);
    if (equals == std::string::npos)
        return System::Text::Encoding::UTF8();
    std::string name = Trim(Trim(Trim(value.substr(equals + 1), " \t\r\n"), "'\""), " \t\r\n");
    if (const size_t semicolon = name.find(';'); semicolon != std::string::npos)
        name = name.substr(0, semicolon);
    try
    {
        return Call_System_Text_Encoding_GetEncoding_String(
            zentu::vm::ZentuApiStringNewLen(name.data(), static_cast<uint32_t>(name.size())));
    }
    catch (const zentu::vm::ZentuExceptionWrapper&)
    {
        const std::string line = kUnsupportedBefore + name + kUnsupportedAfter;
        VornaEngine::Debug::Log(reinterpret_cast<zentu::vm::ManagedObject*>(
            zentu::vm::ZentuApiStringNewLen(line.data(), static_cast<uint32_t>(line.size()))));
        return System::Text::Encoding::UTF8();
    }
}

// Key, value, key, value in the table's order, each through ToString; null for no table. A null key or
// value raises NullReferenceException. The enumerator is disposed in every case.
ManagedArray* VornaEngine_WWW_FlattenHeaders_System_Collections_Hashtable(System::Collections::Hashtable* headers_,
                                                                          const ZentuMethod*)
{
    return headers_ == nullptr ? nullptr : FlattenTable(headers_->table);
}

// Not before the request is done. Every read parses the raw header text again.
TextTable* VornaEngine_WWW_get_responseHeaders(WWW* self, const ZentuMethod*)
{
    if (!self->isDone())
        RaiseEngineException("WWW is not finished downloading yet");
    return VornaEngine::WWW::ParseResponseHeaders(self->responseHeadersString());
}

// Line by line (CR LF, LF or CR ends a line): a first line that starts with the HTTP version prefix is
// stored whole under the status key; every other line with the name-value separator stores its value (not
// trimmed) under the upper-cased name, a later line replacing an earlier one; lines without it are skipped.
TextTable* VornaEngine_WWW_ParseResponseHeaders_String(ManagedString* text_, const ZentuMethod*)
{
    if (text_ == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, "The header text is null."));
    TextTable* headers = NewTextTable();
    const int32_t length = text_->length;
    int32_t at = 0;
    for (bool first = true; at < length; first = false)
    {
        int32_t end = at;
        while (end < length && text_->chars[end] != u'\r' && text_->chars[end] != u'\n')
            ++end;
        ManagedString* line = Substring(text_, at, end - at);
        at = end + (end + 1 < length && text_->chars[end] == u'\r' && text_->chars[end + 1] == u'\n' ? 2 : 1);
        if (first && AsString(line)->StartsWith(zentu::vm::ZentuApiStringNew(kStatusPrefix)))
        {
            SetText(headers, zentu::vm::ZentuApiStringNew(kStatusKey), line);
            continue;
        }
        int32_t separator = -1;
        for (int32_t i = 0; i + 1 < line->length && separator < 0; ++i)
            if (line->chars[i] == kNameValueSeparator[0] && line->chars[i + 1] == kNameValueSeparator[1])
                separator = i;
        if (separator < 0)
            continue;
        ManagedString* name = AsString(Substring(line, 0, separator))->ToUpperInvariant();
        ManagedString* value = Substring(line, separator + 2, line->length - separator - 2);
        SetText(headers, name, value);
    }
    return headers;
}

// Key, value, key, value in the table's order, each through ToString; null for no table.
ManagedArray* VornaEngine_WWW_FlattenHeaders_System_Collections_Generic_Dictionary_2_String_String(TextTable* headers_,
                                                                                                   const ZentuMethod*)
{
    return FlattenTable(AsObjectTable(headers_));
}

void VornaEngine_WWW_ctor_String_ByteArray_System_Collections_Generic_Dictionary_2_String_String(
    WWW* self, ManagedString* url_, ManagedArray* postData_, TextTable* headers_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    ManagedArray* headers =
        Call_VornaEngine_WWW_FlattenHeaders_System_Collections_Generic_Dictionary_2_String_String(headers_);
    self->InitWWW(url_, postData_, headers);
}

// The form's headers are taken before its body.
void VornaEngine_WWW_ctor_String_VornaEngine_WWWForm(WWW* self, ManagedString* url_, VornaEngine::WWWForm* form_,
                                                     const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    zentu::gen::NotNull(form_);
    ManagedArray* headers = Call_VornaEngine_WWW_FlattenHeaders_System_Collections_Hashtable(form_->headers());
    ManagedArray* body = form_->data();
    self->InitWWW(url_, body, headers);
}

ManagedString* VornaEngine_WWW_EscapeURL_String(ManagedString* s_, const ZentuMethod*)
{
    return Call_VornaEngine_WWW_EscapeURL_String_System_Text_Encoding(s_, System::Text::Encoding::UTF8());
}

ManagedString* VornaEngine_WWW_EscapeURL_String_System_Text_Encoding(ManagedString* s_, System::Text::Encoding* e_,
                                                                     const ZentuMethod*)
{
    if (s_ == nullptr || e_ == nullptr)
        return nullptr;
    if (s_->length == 0)
        return s_;
    return Call_VornaEngine_WWWCodec_URLEncode_String_System_Text_Encoding(s_, e_);
}

ManagedString* VornaEngine_WWW_UnEscapeURL_String(ManagedString* s_, const ZentuMethod*)
{
    return Call_VornaEngine_WWW_UnEscapeURL_String_System_Text_Encoding(s_, System::Text::Encoding::UTF8());
}

// A text without '%' and '+' is the same string object.
ManagedString* VornaEngine_WWW_UnEscapeURL_String_System_Text_Encoding(ManagedString* s_, System::Text::Encoding* e_,
                                                                       const ZentuMethod*)
{
    if (s_ == nullptr)
        return nullptr;
    bool escaped = false;
    for (int32_t i = 0; i < s_->length && !escaped; ++i)
        escaped = s_->chars[i] == u'%' || s_->chars[i] == u'+';
    if (!escaped)
        return s_;
    return VornaEngine::WWWCodec::URLDecode(s_, e_);
}
