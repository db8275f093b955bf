// Natives of the canvas UI text generator's internal calls ("VornaEngine.TextGenerator::…"): the native
// generator record the managed generator holds in its first field, its population from the script's
// settings, and the read-outs as counts, the extents rectangle, refilled lists and new arrays. The managed
// records are the native ones, byte for byte. Main thread.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextGenerator.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuField;

struct VornaEngine_TextGenerator_t;
struct VornaEngine_Font_t;
struct VornaEngine_Color_t;
struct VornaEngine_Rect_t;

namespace
{
TextGenerator*& RecordSlot(VornaEngine_TextGenerator_t* self)
{
    return *reinterpret_cast<TextGenerator**>(reinterpret_cast<uint8_t*>(self) + sizeof(ManagedObject));
}

// The record of a live generator; a null generator or one without its record raises "GetRef".
TextGenerator& Record(VornaEngine_TextGenerator_t* self)
{
    TextGenerator* record = self != nullptr ? RecordSlot(self) : nullptr;
    if (record == nullptr)
        RaiseNullReferenceException("GetRef");
    return *record;
}

// The engine assembly's class of a record, found once.
ScriptingClassRecord RecordClass(const char* name, ScriptingClassRecord& cache)
{
    if (cache == nullptr)
        cache = ScriptingFindClass("VornaEngine.dll", "VornaEngine", name);
    return cache;
}

template <class T>
ManagedArray* NewRecordArray(const char* className, ScriptingClassRecord& cache, const std::vector<T>& records,
                             int32_t count)
{
    ScriptingClassRecord klass = RecordClass(className, cache);
    if (klass == nullptr)
        RaiseArgumentException("The class %s is not in the engine assembly", className);
    const uint32_t n = count > 0 ? uint32_t(std::min<size_t>(size_t(count), records.size())) : 0u;
    ManagedArray* array = zentu::vm::ZentuApiArrayNew(klass, n);
    if (n > 0)
        std::memcpy(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(T), 0), records.data(), n * sizeof(T));
    return array;
}

// The whole vector into the list (the valid flag is not consulted): its array replaced by a new one when
// too short, elements beyond the count left as they were, the count set and the version moved on.
template <class T>
void FillList(ManagedObject* list, const char* className, ScriptingClassRecord& cache, const std::vector<T>& records)
{
    if (list == nullptr)
        RaiseArgumentException("The results list cannot be null");
    ScriptingClassRecord listClass = zentu::vm::ZentuApiObjectGetClass(list);
    auto* itemsField = static_cast<const ZentuField*>(ScriptingGetListItemsField(listClass));
    ZentuField* sizeField = zentu::vm::ZentuApiClassGetFieldFromName(listClass, "_size");
    ZentuField* versionField = zentu::vm::ZentuApiClassGetFieldFromName(listClass, "_version");
    if (itemsField == nullptr || sizeField == nullptr || versionField == nullptr)
        RaiseArgumentException("The results list is no List");
    ScriptingClassRecord klass = RecordClass(className, cache);
    if (klass == nullptr)
        RaiseArgumentException("The class %s is not in the engine assembly", className);
    auto* base = reinterpret_cast<uint8_t*>(list);
    auto*& items = *reinterpret_cast<ManagedArray**>(base + zentu::vm::ZentuApiFieldGetOffset(itemsField));
    // The records are copied as bytes: only a list whose array holds exactly their type may receive them.
    if (items != nullptr &&
        zentu::vm::ZentuApiObjectGetClass(reinterpret_cast<ManagedObject*>(items)) != zentu::vm::ZentuApiArrayClassGet(klass, 1))
        RaiseArgumentException("The results list is no List<%s>", className);
    const uint32_t n = static_cast<uint32_t>(records.size());
    if (items == nullptr || zentu::vm::ZentuApiArrayLength(items) < n)
        items = zentu::vm::ZentuApiArrayNew(klass, n);
    if (n > 0)
        std::memcpy(zentu::vm::ZentuArrayGetElementAddress(items, sizeof(T), 0), records.data(), n * sizeof(T));
    *reinterpret_cast<int32_t*>(base + zentu::vm::ZentuApiFieldGetOffset(sizeField)) = static_cast<int32_t>(n);
    ++*reinterpret_cast<int32_t*>(base + zentu::vm::ZentuApiFieldGetOffset(versionField));
}

ScriptingClassRecord gVertexClass = nullptr;
ScriptingClassRecord gCharacterClass = nullptr;
ScriptingClassRecord gLineClass = nullptr;
} // namespace

namespace zentu::icall
{

void VornaEngine_TextGenerator_Init(VornaEngine_TextGenerator_t* self)
{
    if (self == nullptr)
        RaiseNullReferenceException("GetRef");
    TextGenerator*& slot = RecordSlot(self);
    // A second Init keeps one record, not two.
    delete slot;
    slot = new TextGenerator();
}

void VornaEngine_TextGenerator_Dispose_cpp(VornaEngine_TextGenerator_t* self)
{
    if (self == nullptr)
        return;
    TextGenerator*& slot = RecordSlot(self);
    delete slot;
    // Cleared, so a second dispose (the finalizer after an explicit one) or a later call cannot reach the
    // freed record.
    slot = nullptr;
}

bool VornaEngine_TextGenerator_INTERNAL_CALL_Populate_Internal_cpp_VornaEngine_TextGenerator_String_VornaEngine_Font_VornaEngine_ColorRef_Int32_Single_Single_VornaEngine_FontStyle_Boolean_Boolean_Int32_Int32_Int32_Int32_Boolean_VornaEngine_TextAnchor_Single_Single_Single_Single_Boolean(
    VornaEngine_TextGenerator_t* self_, ManagedString* str_, VornaEngine_Font_t* font_, VornaEngine_Color_t* color_,
    int32_t fontSize_, float scaleFactor_, float lineSpacing_, int32_t style_, bool richText_, bool bestFit_,
    int32_t minSize_, int32_t maxSize_, int32_t verticalOverflow_, int32_t horizontalOverflow_, bool updateBounds_,
    int32_t anchor_, float extentsX_, float extentsY_, float pivotX_, float pivotY_, bool generateOutOfBounds_)
{
    TextGenerator& record = Record(self_);
    const std::string text = str_ != nullptr ? ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(str_)) : std::string();
    Font* font = ScriptingNativeOrNull<Font>(font_);
    ColorRGBAf color;
    if (color_ != nullptr)
        std::memcpy(static_cast<void*>(&color), color_, sizeof(color));
    record.Populate(text, font, ColorRGBA32::FromColorRGBAf(color), fontSize_, style_, richText_, bestFit_,
                    scaleFactor_, lineSpacing_, minSize_, maxSize_, verticalOverflow_, horizontalOverflow_,
                    updateBounds_, anchor_, Vector2f(extentsX_, extentsY_), Vector2f(pivotX_, pivotY_),
                    generateOutOfBounds_);
    return record.IsPopulated();
}

void VornaEngine_TextGenerator_INTERNAL_get_rectExtents_VornaEngine_RectRef(VornaEngine_TextGenerator_t* self,
                                                                            VornaEngine_Rect_t* value_)
{
    const Rectf rect = Record(self).GetRectExtents();
    static_assert(sizeof(Rectf) == 16, "Rect crosses as four floats");
    std::memcpy(value_, &rect, sizeof(rect));
}

int32_t VornaEngine_TextGenerator_get_vertexCount(VornaEngine_TextGenerator_t* self) { return Record(self).GetVertexCount(); }

int32_t VornaEngine_TextGenerator_get_characterCount(VornaEngine_TextGenerator_t* self)
{
    return Record(self).GetCharacterCount();
}

int32_t VornaEngine_TextGenerator_get_lineCount(VornaEngine_TextGenerator_t* self) { return Record(self).GetLineCount(); }

int32_t VornaEngine_TextGenerator_get_fontSizeUsedForBestFit(VornaEngine_TextGenerator_t* self)
{
    return Record(self).GetFontSizeUsedForBestFit();
}

void VornaEngine_TextGenerator_GetVerticesInternal_Object(VornaEngine_TextGenerator_t* self, ManagedObject* vertices_)
{
    FillList(vertices_, "UIVertex", gVertexClass, Record(self).GetVertices());
}

void VornaEngine_TextGenerator_GetCharactersInternal_Object(VornaEngine_TextGenerator_t* self, ManagedObject* characters_)
{
    FillList(characters_, "UICharInfo", gCharacterClass, Record(self).GetCharacters());
}

void VornaEngine_TextGenerator_GetLinesInternal_Object(VornaEngine_TextGenerator_t* self, ManagedObject* lines_)
{
    FillList(lines_, "UILineInfo", gLineClass, Record(self).GetLines());
}

ManagedArray* VornaEngine_TextGenerator_GetVerticesArray(VornaEngine_TextGenerator_t* self)
{
    const TextGenerator& record = Record(self);
    return NewRecordArray("UIVertex", gVertexClass, record.GetVertices(), record.GetVertexCount());
}

ManagedArray* VornaEngine_TextGenerator_GetCharactersArray(VornaEngine_TextGenerator_t* self)
{
    const TextGenerator& record = Record(self);
    return NewRecordArray("UICharInfo", gCharacterClass, record.GetCharacters(), record.GetCharacterCount());
}

ManagedArray* VornaEngine_TextGenerator_GetLinesArray(VornaEngine_TextGenerator_t* self)
{
    const TextGenerator& record = Record(self);
    return NewRecordArray("UILineInfo", gLineClass, record.GetLines(), record.GetLineCount());
}

} // namespace zentu::icall
