// TextGenerator's managed half: the cache test that skips a generation whose text and settings did not
// change, the settings a font that is not dynamic cannot take dropped with warnings, the preferred sizes,
// the lists filled on first read after each generation, and the settings comparison.
#include <algorithm>

#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "scripts/engine/ObjectModel/NativeRecordFinalizer.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Generator = VornaEngine::TextGenerator;
using Settings = VornaEngine::TextGenerationSettings;
using VertexList = System_Collections_Generic_List_1_VornaEngine_UIVertex_t;
using CharacterList = System_Collections_Generic_List_1_VornaEngine_UICharInfo_t;
using LineList = System_Collections_Generic_List_1_VornaEngine_UILineInfo_t;

namespace textgenerator
{
bool SameText(ManagedString* a, ManagedString* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->length == b->length && std::equal(a->chars, a->chars + a->length, b->chars);
}
bool Near(float a, float b) { return VornaEngine::Mathf::Approximately(a, b); }
bool SameColor(VornaEngine::Color a, VornaEngine::Color b)
{
    const VornaEngine::Color32 x = Call_VornaEngine_Color32_op_Implicit_VornaEngine_Color(a);
    const VornaEngine::Color32 y = Call_VornaEngine_Color32_op_Implicit_VornaEngine_Color(b);
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
void Warn(const char* text)
{
    Call_VornaEngine_Debug_LogWarning_Object(
        reinterpret_cast<System::Object*>(zentu::vm::ZentuStringNewFromCString(text)));
}
} // namespace textgenerator

using namespace textgenerator;

bool VornaEngine_TextGenerationSettings_Equals_VornaEngine_TextGenerationSettings(Settings* self, Settings other_,
                                                                                  const ZentuMethod*)
{
    const Settings& a = *self;
    const Settings& b = other_;
    return SameColor(a.color, b.color) && a.fontSize == b.fontSize && Near(a.scaleFactor, b.scaleFactor) &&
           a.bestFitMinSize == b.bestFitMinSize && a.bestFitMaxSize == b.bestFitMaxSize &&
           Near(a.lineSpacing, b.lineSpacing) && a.fontStyle == b.fontStyle && a.richText == b.richText &&
           a.textAnchor == b.textAnchor && a.bestFit == b.bestFit && a.updateBounds == b.updateBounds &&
           a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow &&
           Near(a.generationExtents.x, b.generationExtents.x) && Near(a.generationExtents.y, b.generationExtents.y) &&
           Near(a.pivot.x, b.pivot.x) && Near(a.pivot.y, b.pivot.y) &&
           Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(a.font, b.font);
}

void VornaEngine_TextGenerator_ctor(Generator* self, const ZentuMethod*)
{
    Call_VornaEngine_TextGenerator_ctor_Int32(self, 50);
}

// Room for the expected characters from the start: four vertices and one record a character, one more for
// the caret, and twenty lines. The sums wrap as the managed arithmetic does; a negative capacity raises.
void VornaEngine_TextGenerator_ctor_Int32(Generator* self, int32_t initialCapacity_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    const uint32_t characters = uint32_t(initialCapacity_) + 1u;
    self->m_Verts = New_System_Collections_Generic_List_1_VornaEngine_UIVertex_Int32(int32_t(characters * 4u));
    self->m_Characters = New_System_Collections_Generic_List_1_VornaEngine_UICharInfo_Int32(int32_t(characters));
    self->m_Lines = New_System_Collections_Generic_List_1_VornaEngine_UILineInfo_Int32(20);
    self->Init();
}

void VornaEngine_TextGenerator_Finalize(Generator* self, const ZentuMethod*)
{
    FinalizeAfterRelease(self, [](Generator* generator) { Call_VornaEngine_TextGenerator_Dispose(generator); });
}

void VornaEngine_TextGenerator_Dispose(Generator* self, const ZentuMethod*) { self->Dispose_cpp(); }

void VornaEngine_TextGenerator_Invalidate(Generator* self, const ZentuMethod*) { self->hasGenerated = false; }

bool VornaEngine_TextGenerator_Populate_String_VornaEngine_TextGenerationSettings(Generator* self, ManagedString* str_,
                                                                                  Settings settings_,
                                                                                  const ZentuMethod*)
{
    if (self->hasGenerated && SameText(str_, self->lastString) && settings_.Equals(self->lastSettings))
        return self->lastValid;
    return self->PopulateAlways(str_, settings_);
}

bool VornaEngine_TextGenerator_PopulateAlways_String_VornaEngine_TextGenerationSettings(Generator* self,
                                                                                        ManagedString* str_,
                                                                                        Settings settings_,
                                                                                        const ZentuMethod*)
{
    self->lastString = str_;
    self->hasGenerated = true;
    self->m_CachedVerts = self->m_CachedCharacters = self->m_CachedLines = false;
    self->lastSettings = settings_;
    Settings s = self->ValidatedSettings(settings_);
    self->lastValid = VornaEngine::TextGenerator::INTERNAL_CALL_Populate_Internal_cpp(
        self, str_, s.font, &s.color, s.fontSize, s.scaleFactor, s.lineSpacing, s.fontStyle, s.richText, s.bestFit,
        s.bestFitMinSize, s.bestFitMaxSize, s.verticalOverflow, s.horizontalOverflow, s.updateBounds, s.textAnchor,
        s.generationExtents.x, s.generationExtents.y, s.pivot.x, s.pivot.y, s.generateOutOfBounds);
    return self->lastValid;
}

Settings VornaEngine_TextGenerator_ValidatedSettings_VornaEngine_TextGenerationSettings(Generator*, Settings settings_,
                                                                                        const ZentuMethod*)
{
    if (!Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(settings_.font, nullptr) &&
        settings_.font->dynamic())
        return settings_;
    if (settings_.fontSize != 0 || settings_.fontStyle != 0)
    {
        Warn("Font size and style overrides are only supported for dynamic fonts.");
        settings_.fontSize = 0;
        settings_.fontStyle = 0;
    }
    if (settings_.bestFit)
    {
        Warn("BestFit is only supported for dynamic fonts.");
        settings_.bestFit = false;
    }
    return settings_;
}

float VornaEngine_TextGenerator_GetPreferredWidth_String_VornaEngine_TextGenerationSettings(Generator* self,
                                                                                            ManagedString* str_,
                                                                                            Settings settings_,
                                                                                            const ZentuMethod*)
{
    settings_.horizontalOverflow = 1;
    settings_.verticalOverflow = 1;
    settings_.updateBounds = true;
    self->Populate(str_, settings_);
    return self->rectExtents().m_Width;
}

float VornaEngine_TextGenerator_GetPreferredHeight_String_VornaEngine_TextGenerationSettings(Generator* self,
                                                                                             ManagedString* str_,
                                                                                             Settings settings_,
                                                                                             const ZentuMethod*)
{
    settings_.verticalOverflow = 1;
    settings_.updateBounds = true;
    self->Populate(str_, settings_);
    return self->rectExtents().m_Height;
}

VertexList* VornaEngine_TextGenerator_get_verts(Generator* self, const ZentuMethod*)
{
    if (!self->m_CachedVerts)
    {
        self->GetVerticesInternal(self->m_Verts);
        self->m_CachedVerts = true;
    }
    return self->m_Verts;
}
CharacterList* VornaEngine_TextGenerator_get_characters(Generator* self, const ZentuMethod*)
{
    if (!self->m_CachedCharacters)
    {
        self->GetCharactersInternal(self->m_Characters);
        self->m_CachedCharacters = true;
    }
    return self->m_Characters;
}
LineList* VornaEngine_TextGenerator_get_lines(Generator* self, const ZentuMethod*)
{
    if (!self->m_CachedLines)
    {
        self->GetLinesInternal(self->m_Lines);
        self->m_CachedLines = true;
    }
    return self->m_Lines;
}

void VornaEngine_TextGenerator_GetVertices_System_Collections_Generic_List_1_VornaEngine_UIVertex(Generator* self,
                                                                                                  VertexList* vertices_,
                                                                                                  const ZentuMethod*)
{
    self->GetVerticesInternal(vertices_);
}
void VornaEngine_TextGenerator_GetCharacters_System_Collections_Generic_List_1_VornaEngine_UICharInfo(
    Generator* self, CharacterList* characters_, const ZentuMethod*)
{
    self->GetCharactersInternal(characters_);
}
void VornaEngine_TextGenerator_GetLines_System_Collections_Generic_List_1_VornaEngine_UILineInfo(Generator* self,
                                                                                                 LineList* lines_,
                                                                                                 const ZentuMethod*)
{
    self->GetLinesInternal(lines_);
}

VornaEngine::Rect VornaEngine_TextGenerator_get_rectExtents(Generator* self, const ZentuMethod*)
{
    VornaEngine::Rect extents{};
    self->INTERNAL_get_rectExtents(&extents);
    return extents;
}

int32_t VornaEngine_TextGenerator_get_characterCountVisible(Generator* self, const ZentuMethod*)
{
    const int32_t length = self->lastString != nullptr ? self->lastString->length : 0;
    if (length == 0)
        return 0;
    return std::min(length, std::max(0, (self->vertexCount() - 4) / 4));
}

// ---- UIVertex's defaults ----

void VornaEngine_UIVertex_cctor(const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_UIVertex();
    statics->s_DefaultColor = VornaEngine::Color32{255, 255, 255, 255};
    statics->s_DefaultTangent = VornaEngine::Vector4{1.0f, 0.0f, 0.0f, -1.0f};
    VornaEngine::UIVertex vertex{};
    vertex.position = VornaEngine::Vector3{0.0f, 0.0f, 0.0f};
    vertex.normal = VornaEngine::Vector3{0.0f, 0.0f, -1.0f};
    vertex.color = statics->s_DefaultColor;
    vertex.uv0 = VornaEngine::Vector2{0.0f, 0.0f};
    vertex.uv1 = VornaEngine::Vector2{0.0f, 0.0f};
    vertex.tangent = statics->s_DefaultTangent;
    statics->simpleVert = vertex;
}
