// The content builder: objects from the declaration, their values, and the writing of each file.
//
// Rules kept:
// - A script component's `field` lines become its serialized field values (`MonoBehaviour::AddDeclaredScriptField`,
//   in the read kind's layout), references converted to file and path ids; one line may stand for several stored
//   values (`ParseDeclaredScriptField`: a list's count and its elements, an atlas's sprite records, glyph data).
//   Script components get their values after every other object, so their records describe packed atlases and
//   rendered glyph pages.
// - A component of a class content/script-layouts.txt lists is checked against the class's fields
//   (`CheckWrittenFields`): one value too few, too many or of another kind is refused naming the component, its game
//   object, the class and the field, as the player would read it past its end.
// - A text asset's `textTable` must hold exactly one comma a row after the header, a key, and no key twice
//   (`CheckKeyedTextTable`), since the game splits rows at every comma with no quoting.
// - Values naming a source file are read from the declaration's own folder, relative paths without "." or ".." parts
//   only.
// - Each build starts from nothing the one before left (packed atlases, occlusion bakes, UI pictures, glyph pages,
//   staged animator assets) and gives the caller's tags, layers and sorting layers back when it ends
//   (`SaveTagRegistryState`, `RestoreTagRegistryState`).
#include "ContentBuilder.h"
#include "AnimatorContent.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "ContentDeclaration.h"
#include "SceneContent.h"
#include "SoundContent.h"
#include "UIContent.h"
#include "Runtime/Audio/AudioClip.h"
#include "Platform/NumberText/NumberText.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Core/StringUtils.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Managers/TagManager.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "Runtime/Mono/Bridge/MonoManager.h"
#include "Runtime/Mono/Bridge/MonoScript.h"
#include "Runtime/Mono/Bridge/TextAsset.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Resources/PreloadData.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/SerializeWriter/SerializedFileWriter.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/GraphicsSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Substance/ProceduralMaterial.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontFreeType.h"
#include "Runtime/Text/FontLookup.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Transform/Transform.h"

namespace
{
bool ParseInt(const std::string& text, long long low, long long high, long long& value)
{
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 0);
    return errno == 0 && end != text.c_str() && *end == '\0' && value >= low && value <= high;
}

// "field <kind> <value>": bool, byte, int, float, double, string <text>, vector2/vector3/vector4/quaternion/
// rect/color <floats>, object <local id> [file] or object none.
bool ParseFlatScriptField(const std::string& text, const FindDeclaredObject& find, DeclaredScriptField& field)
{
    const size_t space = text.find(' ');
    const std::string kind = text.substr(0, space);
    const std::string value = space == std::string::npos ? std::string() : text.substr(space + 1);
    long long number = 0;
    static const struct
    {
        const char* name;
        size_t count;
    } kFloatKinds[] = {{"vector2", 2},    {"vector3", 3}, {"vector4", 4},
                       {"quaternion", 4}, {"rect", 4},    {"color", 4}};
    if (kind == "bool" || kind == "byte" || kind == "int")
    {
        const long long low = kind == "int" ? INT32_MIN : 0;
        const long long high = kind == "bool" ? 1 : kind == "byte" ? 255 : INT32_MAX;
        if (!ParseInt(value, low, high, number))
            return false;
        field.kind = kind == "int"    ? DeclaredScriptField::kInt
                     : kind == "bool" ? DeclaredScriptField::kBool
                                      : DeclaredScriptField::kByte;
        field.integer = number;
        return true;
    }
    if (kind == "float" || kind == "double")
    {
        std::vector<float> parsed;
        if (!ParseSceneNumbers(value, 1, parsed))
            return false;
        field.kind = kind == "float" ? DeclaredScriptField::kFloat : DeclaredScriptField::kDouble;
        field.real = CLocaleStrtod(value.c_str(), nullptr);
        return true;
    }
    if (kind == "string")
    {
        field.kind = DeclaredScriptField::kString;
        field.text = value;
        return true;
    }
    for (const auto& floatKind : kFloatKinds)
        if (kind == floatKind.name)
        {
            field.kind = DeclaredScriptField::kFloats;
            return ParseSceneNumbers(value, floatKind.count, field.floats);
        }
    if (kind == "object")
    {
        field.kind = DeclaredScriptField::kObjectReference;
        if (value == "none")
            return true;
        Object* target = find(value);
        if (target == nullptr)
            return false;
        field.instanceID = target->GetInstanceID();
        return true;
    }
    return false;
}


struct Made
{
    const DeclaredFile* file;
    const DeclaredObject* declared;
    Object* object = nullptr;
};

}  // namespace

// Lines end at LF, CR or CR LF; the text after the last break is a last line when not empty.
std::string CheckKeyedTextTable(const std::string& text)
{
    std::set<std::string> keys;
    size_t at = 0;
    for (int line = 1; at < text.size(); ++line)
    {
        size_t end = at;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        const std::string row = text.substr(at, end - at);
        at = end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1;
        if (line == 1)
            continue;
        const std::string where = "line " + std::to_string(line);
        const size_t comma = row.find(',');
        if (comma == std::string::npos)
            return where + ": a row is a key, a comma and its text; '" + row + "' has no comma";
        const std::string key = row.substr(0, comma);
        if (key.empty())
            return where + ": a row without a key";
        if (row.find(',', comma + 1) != std::string::npos)
            return where + ": the text of " + key +
                   " holds a comma; the table is split at every comma, so a text cannot hold one";
        if (!keys.insert(key).second)
            return where + ": the key " + key + " is given twice";
    }
    return std::string();
}

namespace
{
// The name a shader text declares: `Shader "<name>"` after any blanks and comments; empty when it has none.
std::string DeclaredShaderName(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    size_t at = 0;
    while (at < text.size())
    {
        if (blank(text[at]))
            ++at;
        else if (text.compare(at, 2, "//") == 0)
            at = std::min(text.find('\n', at), text.size());
        else if (text.compare(at, 2, "/*") == 0)
        {
            const size_t end = text.find("*/", at + 2);
            at = end == std::string::npos ? text.size() : end + 2;
        }
        else
            break;
    }
    if (text.compare(at, 6, "Shader") != 0)
        return {};
    at += 6;
    while (at < text.size() && blank(text[at]))
        ++at;
    if (at >= text.size() || text[at] != '"')
        return {};
    const size_t end = text.find('"', at + 1);
    return end == std::string::npos ? std::string() : text.substr(at + 1, end - at - 1);
}

// A shader the script mapper lists, named once every value is set.
struct MappedShader
{
    ScriptMapper* mapper;
    int32_t shaderInstanceID;
    int localID;
    const DeclaredObject* declared;
};

class Builder
{
public:
    explicit Builder(std::string& error) : m_Error(error) {}
    ~Builder() { DestroyMadeObjects(); }

    // The built-in resource file is addressed as "Library/vorna default resources" and lies in the data
    // folder under its last component; every other file lies in the folder under its path name.
    static std::string OutputFileName(const std::string& pathName)
    {
        return IsBuiltinResourcesFile(pathName) ? LastPathComponent(pathName) : pathName;
    }

    bool Build(const ContentDeclaration& declaration, const std::string& folder)
    {
        m_SourceFolder = declaration.sourceFolder;
        for (const DeclaredFile& file : declaration.files)
        {
            const std::string name = OutputFileName(file.pathName);
            if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
                return Fail(nullptr, "the file " + file.pathName + " must be a plain name in the data folder");
        }
        if (!CreateDirectory(folder))
            return Fail(nullptr, "cannot create the folder " + folder);
        for (const DeclaredFile& file : declaration.files)
            for (const DeclaredObject& object : file.objects)
                if (!Create(file, object))
                    return false;
        // The tag manager first (game objects name its tags and layers), script components last: their
        // structured fields describe pictures and atlases packed before.
        const auto pass = [](const Object& object)
        {
            return object.GetClassID() == TagManager::kClassID           ? 0
                   : object.IsDerivedFrom(MonoBehaviour::kClassID) ? 2
                                                                         : 1;
        };
        for (int each = 0; each < 3; ++each)
            for (Made& made : m_Made)
                if (made.object != nullptr && pass(*made.object) == each && !SetValues(made))
                    return false;
        if (!MapShaders())
            return false;
        std::string animatorError;
        if (!FinishAnimatorContent(animatorError))
            return Fail(nullptr, animatorError);
        for (const DeclaredFile& file : declaration.files)
            if (!WriteFile(file, folder))
                return false;
        return true;
    }

private:
    bool Fail(const DeclaredObject* object, const std::string& message)
    {
        m_Error = object == nullptr ? message
                  : (object->where.empty() ? "line " + std::to_string(object->line) : object->where) + ": " + message;
        return false;
    }

    int InstanceID(const std::string& path, int32_t localID)
    {
        return GetPersistentManager()->GetInstanceIDFromPathAndFileID(path, localID);
    }

    bool Create(const DeclaredFile& file, const DeclaredObject& declared)
    {
        Made made{&file, &declared};
        const int classID = GetClassIDFromName(declared.className);
        const ClassRecord* record = classID < 0 ? nullptr : GetClassRecord(classID);
        if (record == nullptr || record->isAbstract)
            return Fail(&declared, "unknown class " + declared.className);
        const int id = InstanceID(file.pathName, declared.localID);
        made.object = CreateObjectOfClass(classID, id, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
        if (made.object == nullptr)
            return Fail(&declared, "cannot create " + declared.className);
        made.object->SetPersistent(true);
        made.object->Reset();
        if (!declared.name.empty())
            made.object->SetName(declared.name.c_str());
        m_Made.push_back(made);
        return true;
    }

    Object* Find(const std::string& path, const std::string& localIDText)
    {
        long long localID = 0;
        if (!ParseInt(localIDText, 1, INT32_MAX, localID))
            return nullptr;
        return FindObjectByInstanceID(InstanceID(path, static_cast<int32_t>(localID)));
    }

    // "<local id> [file]" resolved from an object of `path`.
    FindDeclaredObject FindFrom(const std::string& path)
    {
        return [this, path](const std::string& reference) {
            const std::string id = reference.substr(0, reference.find(' '));
            return Find(id.size() < reference.size() ? reference.substr(id.size() + 1) : path, id);
        };
    }

    // Exactly `count` numbers separated by spaces.
    static bool ParseFloats(const std::string& text, size_t count, std::vector<float>& values)
    {
        values.clear();
        const char* cursor = text.c_str();
        while (*cursor != '\0')
        {
            char* end = nullptr;
            errno = 0;
            const double value = CLocaleStrtod(cursor, &end);
            if (end == cursor || errno != 0)
                return false;
            values.push_back(static_cast<float>(value));
            cursor = end;
            while (*cursor == ' ')
                ++cursor;
        }
        return values.size() == count;
    }

    // The script mapper's shaders under the names their texts give them, once every shader has its text.
    bool MapShaders()
    {
        for (const MappedShader& mapped : m_MappedShaders)
        {
            const Shader* shader = static_cast<Shader*>(FindObjectByInstanceID(mapped.shaderInstanceID));
            const std::string name = DeclaredShaderName(shader->GetScriptBytes());
            if (name.empty())
                return Fail(mapped.declared, "the shader " + std::to_string(mapped.localID) + " has no name");
            mapped.mapper->GetShaders().Add(mapped.shaderInstanceID, name);
        }
        return true;
    }

    bool SetValues(Made& made)
    {
        const DeclaredObject& declared = *made.declared;
        Object& object = *made.object;
        for (const auto& [key, value] : declared.values)
        {
            m_ValueError.clear();
            if (!SetValue(made, object, key, value))
                return Fail(&declared, m_ValueError.empty()
                                           ? "cannot set " + key + " to '" + value + "' on " + declared.className
                                           : m_ValueError);
        }
        if (object.IsDerivedFrom(MonoBehaviour::kClassID) && !WriteLayoutFields(made, static_cast<MonoBehaviour&>(object)))
            return false;
        if (object.IsDerivedFrom(MonoBehaviour::kClassID) && !CheckWrittenFields(made))
            return false;
        // Only a font declared with font data is measured (tests stand other classes in for the font).
        const bool hasFontData = std::any_of(declared.values.begin(), declared.values.end(),
                                             [](const auto& value) { return value.first == "fontFile"; });
        if (hasFontData && object.GetClassID() == Font::kClassID && !FinishFont(static_cast<Font&>(object)))
            return Fail(&declared, "cannot read the metrics of the font data of " + declared.className);
        return true;
    }

    // A font with font data measures its text by that face: its ascent and line height at its size.
    static bool FinishFont(Font& font)
    {
        if (font.m_FontData.empty())
            return true;
        float ascent = 0.0f, lineSpacing = 0.0f;
        if (!ReadFontDataMetrics(font.m_FontData, font.m_FontSize, ascent, lineSpacing))
            return false;
        font.m_Ascent = ascent;
        font.m_LineSpacing = lineSpacing;
        return true;
    }

    // "dynamic 1", "fontSize <n>", "fontName <family>", "fontFile <path below the system font folder>",
    // "material <local id> [file]" (its default material), "texture <local id> [file]" (its font texture).
    bool SetFontValue(Font& font, const std::string& path, const std::string& key, const std::string& value)
    {
        long long number = 0;
        if (key == "material" || key == "texture")
        {
            const size_t space = value.find(' ');
            Object* target = Find(space == std::string::npos ? path : value.substr(space + 1), value.substr(0, space));
            const int classID = key == "material" ? Material::kClassID : Texture2D::kClassID;
            if (target == nullptr || !target->IsDerivedFrom(classID))
                return false;
            (key == "material" ? font.m_DefaultMaterial : font.m_Texture) = PPtr<Object>(target);
        }
        else if (key == "dynamic" && ParseInt(value, 0, 1, number))
            font.m_ConvertCase = number != 0 ? Font::kDynamicConvertCase : 0;
        else if (key == "fontSize" && ParseInt(value, 0, 4096, number))
            font.m_FontSize = static_cast<int32_t>(number);
        else if (key == "fontName" && !value.empty())
            font.m_FontNames.push_back(value);
        else if (key == "fontFile")
        {
            // Only files of the curated folder: no absolute paths, no way up out of it.
            if (value.empty() || value[0] == '/' || value.find("..") != std::string::npos ||
                GetPlatformFontFolders().empty())
                return false;
            std::string bytes;
            if (!ReadTextFile(bytes, JoinPath(GetPlatformFontFolders().front(), value)) || bytes.empty())
                return false;
            font.m_FontData.assign(bytes.begin(), bytes.end());
        }
        else
            return false;
        return true;
    }

    bool SetValue(Made& made, Object& object, const std::string& key, const std::string& value)
    {
        long long number = 0;
        const std::string& path = made.file->pathName;
        const SceneValueResult scene = SetSceneValue(object, key, value, [&](const std::string& reference) {
            std::string file;
            const std::string id = reference.substr(0, reference.find(' '));
            file = id.size() < reference.size() ? reference.substr(id.size() + 1) : path;
            return Find(file, id);
        });
        if (scene != kSceneValueNotHandled)
            return scene == kSceneValueSet;
        switch (object.GetClassID())
        {
        case PlayerSettings::kClassID:
        {
            PlayerSettings& settings = static_cast<PlayerSettings&>(object);
            if (key == "companyName")
                settings.companyName = value;
            else if (key == "productName")
                settings.productName = value;
            else if (key == "iPhoneBundleIdentifier")
                settings.iPhoneBundleIdentifier = value;
            else if (key == "defaultScreenWidth" && ParseInt(value, 0, INT32_MAX, number))
                settings.defaultScreenWidth = static_cast<int32_t>(number);
            else if (key == "defaultScreenHeight" && ParseInt(value, 0, INT32_MAX, number))
                settings.defaultScreenHeight = static_cast<int32_t>(number);
            else if (key == "targetIOSGraphics" && ParseInt(value, INT32_MIN, INT32_MAX, number))
                settings.targetIOSGraphics = static_cast<int32_t>(number);
            else
                return false;
            return true;
        }
        case BuildSettings::kClassID:
        {
            BuildSettings& settings = static_cast<BuildSettings&>(object);
            if (key == "level")
                settings.levels.push_back(value);
            else if (key == "version")
                settings.m_Version = value;
            else if (key == "isDebugBuild" && ParseInt(value, 0, 1, number))
                settings.isDebugBuild = number != 0;
            else
                return false;
            return true;
        }
        case PhysicsManager::kClassID:
            return SetPhysicsKitSetting(made, key, value);
        case QualitySettings::kClassID:
            if (key == "current" && ParseInt(value, 0, INT32_MAX, number))
            {
                static_cast<QualitySettings&>(object).m_CurrentQuality = static_cast<int32_t>(number);
                return true;
            }
            return false;
        case Transform::kClassID:
        {
            Transform& transform = static_cast<Transform&>(object);
            Object* target = Find(path, value);
            if (key == "gameObject" && target != nullptr && target->IsDerivedFrom(GameObject::kClassID))
            {
                static_cast<GameObject*>(target)->AddComponentEntry(&transform);
                return true;
            }
            if (key == "parent" && target != nullptr && target->IsDerivedFrom(Transform::kClassID) && target != &object)
            {
                Transform* parent = static_cast<Transform*>(target);
                parent->GetChildrenInternal().push_back(TransformLink(&transform));
                transform.SetParentLinkInternal(parent);
                return true;
            }
            return false;
        }
        case Font::kClassID:
            return SetFontValue(static_cast<Font&>(object), path, key, value);
        case AudioClip::kClassID:
            return SetGeneratedSoundValue(static_cast<AudioClip&>(object), m_GeneratedSounds[&object], key, value);
        case Shader::kClassID:
            // "dependency <local id> [file]": a shader it names by name (its fallback, "AddPassShader",
            // "BaseMapShader"), which a stored shader finds in this list only.
            if (key == "dependency")
            {
                Object* target = FindFrom(path)(value);
                if (target == nullptr || target->GetClassID() != Shader::kClassID)
                    return false;
                static_cast<Shader&>(object).m_Dependencies.push_back(Shader::ShaderReference{target->GetInstanceID()});
                return true;
            }
            return SetTextAssetValue(static_cast<TextAsset&>(object), key, value);
        case TextAsset::kClassID:
            return SetTextAssetValue(static_cast<TextAsset&>(object), key, value);
        case ScriptMapper::kClassID:
        {
            // "shader <local id> [file]": found by Shader.Find under the name its text declares.
            const size_t space = value.find(' ');
            const std::string idText = value.substr(0, space);
            Object* target = key == "shader" ? Find(space == std::string::npos ? path : value.substr(space + 1), idText)
                                             : nullptr;
            if (target == nullptr || target->GetClassID() != Shader::kClassID)
                return false;
            m_MappedShaders.push_back(MappedShader{static_cast<ScriptMapper*>(&object), target->GetInstanceID(),
                                                   std::atoi(idText.c_str()), made.declared});
            return true;
        }
        case ResourceManager::kClassID:
            return SetResourceValue(static_cast<ResourceManager&>(object), key, value);
        case Material::kClassID:
        case ProceduralMaterial::kClassID:
            return SetMaterialValue(static_cast<Material&>(object), path, key, value);
        case PreloadData::kClassID:
        {
            // "asset <local id> [file]": an object of this file or of another declared file.
            if (key != "asset")
                return false;
            const size_t space = value.find(' ');
            const std::string idText = value.substr(0, space);
            const std::string file = space == std::string::npos ? path : value.substr(space + 1);
            long long localID = 0;
            if (!ParseInt(idText, 1, INT32_MAX, localID))
                return false;
            static_cast<PreloadData&>(object).m_Assets.emplace_back(InstanceID(file, static_cast<int32_t>(localID)));
            return true;
        }
        case GameObject::kClassID:
            // "active 1": set before the declared components attach (their lines come later), so the
            // activation wakes nothing here; the loaded game object is active.
            if (key == "active" && ParseInt(value, 0, 1, number))
            {
                static_cast<GameObject&>(object).SetActive(number != 0);
                return true;
            }
            if (key == "layer" && ParseInt(value, 0, 31, number))
            {
                static_cast<GameObject&>(object).SetLayer(static_cast<uint32_t>(number));
                return true;
            }
            return false;
        case MonoManager::kClassID:
        {
            // "assembly <file name>" in load order; "script <local id>" adds a script of this file to the set.
            MonoManager& manager = static_cast<MonoManager&>(object);
            if (key == "assembly")
            {
                manager.GetAssemblyNames().push_back(value);
                return true;
            }
            Object* script = key == "script" ? Find(path, value) : nullptr;
            if (script == nullptr || !script->IsDerivedFrom(MonoScript::kClassID))
                return false;
            manager.RegisterScript(static_cast<MonoScript&>(*script));
            return true;
        }
        case MonoScript::kClassID:
        {
            MonoScript& script = static_cast<MonoScript&>(object);
            if (key == "className")
                script.m_ClassName = value;
            else if (key == "namespace")
                script.m_Namespace = value;
            else if (key == "assembly")
                script.m_AssemblyName = value;
            else if (key == "executionOrder" && ParseInt(value, INT32_MIN, INT32_MAX, number))
                script.m_ExecutionOrder = static_cast<int32_t>(number);
            else
                return false;
            return true;
        }
        case MonoBehaviour::kClassID:
        {
            MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(object);
            // "gameObject <local id>" (this file); "script <local id> [file]" (the scripts live beside the
            // mono manager, so components of other files name its file).
            const size_t space = value.find(' ');
            if (key == "layout" || key == "set")
                return NoteLayoutValue(made, key, value);
            Object* target = key == "enabled" || key == "field" ? nullptr
                             : key == "script" && space != std::string::npos
                                 ? Find(value.substr(space + 1), value.substr(0, space))
                                 : Find(path, value);
            if (key == "gameObject" && target != nullptr && target->IsDerivedFrom(GameObject::kClassID))
            {
                static_cast<GameObject*>(target)->AddComponentEntry(&behaviour);
                m_WrittenScripts[made.declared].holder = static_cast<GameObject*>(target)->GetName();
            }
            else if (key == "script" && target != nullptr && target->IsDerivedFrom(MonoScript::kClassID))
            {
                behaviour.SetScriptReference(target->GetInstanceID());
                m_WrittenScripts[made.declared].script = static_cast<MonoScript*>(target);
            }
            else if (key == "enabled" && ParseInt(value, 0, 1, number))
                behaviour.SetEnabled(number != 0);
            else if (key == "field")
            {
                std::vector<DeclaredScriptField> fields;
                if (!ParseDeclaredScriptField(value, FindFrom(path), fields))
                    return false;
                WrittenScript& written = m_WrittenScripts[made.declared];
                for (DeclaredScriptField& each : fields)
                {
                    const std::string letters = ValueLetters(each);
                    written.values += letters;
                    written.integers.resize(written.values.size(), each.integer);
                    behaviour.AddDeclaredScriptField(std::move(each));
                }
            }
            else
                return false;
            return true;
        }
        default:
            return false;
        }
    }

    struct LayoutField
    {
        std::string kind, name, value;
    };
    struct LayoutUse
    {
        std::string className;
        std::map<std::string, std::string> values;
    };

    // "layout <class>" (a class of the script layouts file, content/script-layouts.txt) and
    // "set <field> <value>": the component's fields are then written from the class's layout, each field's
    // value its `set` line's or else the layout's (a new component's).
    bool NoteLayoutValue(Made& made, const std::string& key, const std::string& value)
    {
        LayoutUse& use = m_LayoutUses[made.declared];
        if (key == "layout")
        {
            use.className = value;
            return !value.empty();
        }
        const size_t space = value.find(' ');
        const std::string name = value.substr(0, space);
        if (name.empty() || use.values.count(name) != 0)
            return false;
        use.values[name] = space == std::string::npos ? std::string() : value.substr(space + 1);
        return true;
    }

    // The layouts file: "class <namespace.name>" lines, each followed by its fields as
    // "  <kind> <name> [value]" lines; read once, on first use.
    bool LoadLayouts(const DeclaredObject& declared)
    {
        if (m_LayoutsLoaded)
            return true;
        std::string text;
        if (!ReadTextFile(text, m_SourceFolder + "/script-layouts.txt"))
            return Fail(&declared, "cannot read " + m_SourceFolder + "/script-layouts.txt");
        size_t at = 0;
        std::vector<LayoutField>* current = nullptr;
        while (at <= text.size())
        {
            const size_t end = std::min(text.find('\n', at), text.size());
            const std::string line = text.substr(at, end - at);
            at = end + 1;
            if (line.rfind("class ", 0) == 0)
                current = &m_Layouts[line.substr(6)];
            else if (line.rfind("  ", 0) == 0 && current != nullptr)
            {
                const std::string rest = line.substr(2);
                const size_t first = rest.find(' ');
                const size_t second = first == std::string::npos ? std::string::npos : rest.find(' ', first + 1);
                if (first == std::string::npos)
                    return Fail(&declared, "a layout line without a field name: " + line);
                LayoutField field;
                field.kind = rest.substr(0, first);
                field.name = rest.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
                field.value = second == std::string::npos ? std::string() : rest.substr(second + 1);
                current->push_back(field);
            }
        }
        m_LayoutsLoaded = true;
        return true;
    }

    // One layout field's stored values: a flat value, a 4 x 4 matrix as four rows of four floats, or a
    // list as its count and its elements (" ; " apart, or for object lists the local ids apart by blanks).
    bool AppendLayoutField(const LayoutField& field, const std::string& value, const FindDeclaredObject& find,
                           std::vector<DeclaredScriptField>& fields)
    {
        if (field.kind == "matrix")
        {
            std::vector<float> numbers;
            if (!ParseFloats(value, 16, numbers))
                return false;
            DeclaredScriptField matrix;
            matrix.kind = DeclaredScriptField::kFloats;
            matrix.floats = numbers;
            fields.push_back(std::move(matrix));
            return true;
        }
        if (field.kind.rfind("list-", 0) == 0)
        {
            const std::string elementKind = field.kind.substr(5);
            std::vector<std::string> elements;
            if (elementKind == "object" && value.find(';') == std::string::npos && field.value != value)
            {
                // A `set` line's references: local ids (with an optional file after a comma-free id).
                size_t p = 0;
                while (p < value.size())
                {
                    const size_t q = std::min(value.find(' ', p), value.size());
                    if (q > p)
                        elements.push_back(value.substr(p, q - p));
                    p = q + 1;
                }
            }
            else
            {
                const size_t space = value.find(' ');
                long long count = 0;
                if (!ParseInt(value.substr(0, space), 0, 100000, count))
                    return false;
                std::string rest = space == std::string::npos ? std::string() : value.substr(space + 1);
                size_t p = 0;
                while (static_cast<long long>(elements.size()) < count)
                {
                    const size_t q = std::min(rest.find(" ; ", p), rest.size());
                    elements.push_back(rest.substr(p, q - p));
                    p = q + 3;
                }
            }
            DeclaredScriptField countField;
            countField.kind = DeclaredScriptField::kInt;
            countField.integer = static_cast<int64_t>(elements.size());
            fields.push_back(std::move(countField));
            for (const std::string& element : elements)
                if (!ParseDeclaredScriptField(elementKind + " " + element, find, fields))
                    return false;
            return true;
        }
        return ParseDeclaredScriptField(field.kind + (value.empty() ? "" : " " + value), find, fields);
    }

    // The stored values of a script component as the reader meets them: one letter a value (b bool, y byte,
    // i int, f float, a float group counting as that many floats, d double, s string, o object), with the
    // integers' values (a list's count).
    struct WrittenScript
    {
        MonoScript* script = nullptr;
        std::string holder;
        std::string values;
        std::vector<int64_t> integers;
    };

    static std::string ValueLetters(const DeclaredScriptField& field)
    {
        switch (field.kind)
        {
        case DeclaredScriptField::kBool:
            return "b";
        case DeclaredScriptField::kByte:
            return "y";
        case DeclaredScriptField::kInt:
            return "i";
        case DeclaredScriptField::kFloat:
            return "f";
        case DeclaredScriptField::kDouble:
            return "d";
        case DeclaredScriptField::kString:
            return "s";
        case DeclaredScriptField::kFloats:
            return std::string(field.floats.size(), 'f');
        case DeclaredScriptField::kObjectReference:
            return "o";
        }
        return "?";
    }

    static std::string DescribeLetters(const std::string& letters)
    {
        if (letters.empty())
            return "nothing";
        static const std::map<char, std::string> kNames = {{'b', "a bool"},  {'y', "a byte"},   {'i', "an int"},
                                                           {'f', "a float"}, {'d', "a double"}, {'s', "a string"},
                                                           {'o', "an object"}};
        const size_t floats = std::min(letters.find_first_not_of('f'), letters.size());
        if (floats > 1)
            return std::to_string(floats) + " floats";
        return kNames.count(letters[0]) != 0 ? kNames.at(letters[0]) : "a value";
    }

    // A script component written by `field` lines (or by none) whose class the layouts file lists: its
    // stored values must be its class's serialized fields, in order and of their kinds (a list as its count
    // and that many elements), or the player reads the component past its end ("corrupted"). Refused with
    // the object, the class and the first field that differs. Declarations without a layouts file beside
    // them, and classes it does not list, are not checked.
    bool CheckWrittenFields(const Made& made)
    {
        const DeclaredObject& declared = *made.declared;
        if (m_LayoutUses.count(&declared) != 0)
            return true;
        const auto found = m_WrittenScripts.find(&declared);
        if (found == m_WrittenScripts.end() || found->second.script == nullptr)
            return true;
        const WrittenScript& written = found->second;
        const MonoScript& script = *written.script;
        const std::string className =
            script.m_Namespace.empty() ? script.m_ClassName : script.m_Namespace + "." + script.m_ClassName;
        if (!m_LayoutsLoaded && (m_SourceFolder.empty() || !FileExists(m_SourceFolder + "/script-layouts.txt")))
            return true;
        if (!LoadLayouts(declared))
            return false;
        const auto layout = m_Layouts.find(className);
        if (layout == m_Layouts.end())
            return true;
        const std::string who = "the " + className + " component " + std::to_string(declared.localID) + " of '" +
                                written.holder + "'";
        const FindDeclaredObject none = [](const std::string&) { return static_cast<Object*>(nullptr); };
        // The letters of one value of a kind, from the value a new component has.
        static const std::map<std::string, std::string> kElementValues = {
            {"bool", "0"}, {"int", "0"}, {"float", "0"}, {"string", ""}, {"object", "none"}, {"vector2", "0 0"},
            {"vector3", "0 0 0"}, {"vector4", "0 0 0 0"}, {"color", "0 0 0 0"}, {"rect", "0 0 0 0"}};
        const auto lettersOf = [&](const std::string& kind, const std::string& value, std::string& letters)
        {
            std::vector<DeclaredScriptField> fields;
            if (!AppendLayoutField(LayoutField{kind, "", value}, kind == "object" ? "none" : value, none, fields))
                return false;
            letters.clear();
            for (const DeclaredScriptField& each : fields)
                letters += ValueLetters(each);
            return true;
        };
        const std::string& values = written.values;
        size_t at = 0;
        for (const LayoutField& field : layout->second)
        {
            const bool list = field.kind.rfind("list-", 0) == 0;
            const std::string kind = list ? field.kind.substr(5) : field.kind;
            const auto element = kElementValues.find(kind);
            std::string letters;
            if (!lettersOf(kind, list ? (element == kElementValues.end() ? "" : element->second) : field.value, letters))
                return Fail(&declared, "the layout of " + className + " has a field " + field.name +
                                           " of a kind the builder cannot check");
            const std::string where = " where its class's field " + field.name + " (" + field.kind + ") ";
            if (at >= values.size())
                return Fail(&declared, who + " writes " + std::to_string(values.size()) + " stored values; its class's field " +
                                           field.name + " (" + field.kind + ") and those after it are missing");
            if (list)
            {
                if (values[at] != 'i')
                    return Fail(&declared, who + " writes " + DescribeLetters(values.substr(at, 1)) + where +
                                               "begins with its count");
                const int64_t count = written.integers[at];
                ++at;
                for (int64_t n = 0; n < count; ++n, at += letters.size())
                    if (values.compare(at, letters.size(), letters) != 0)
                        return Fail(&declared, who + " writes " + DescribeLetters(values.substr(at, letters.size())) +
                                                   where + "has its element " + std::to_string(n + 1) + ", " +
                                                   DescribeLetters(letters));
                continue;
            }
            if (values.compare(at, letters.size(), letters) != 0)
                return Fail(&declared, who + " writes " + DescribeLetters(values.substr(at, letters.size())) + where +
                                           "is " + DescribeLetters(letters));
            at += letters.size();
        }
        if (at != values.size())
            return Fail(&declared, who + " writes " + std::to_string(values.size() - at) +
                                       " stored values more than its class's fields");
        return true;
    }

    bool WriteLayoutFields(Made& made, MonoBehaviour& behaviour)
    {
        const auto use = m_LayoutUses.find(made.declared);
        if (use == m_LayoutUses.end())
            return true;
        const DeclaredObject& declared = *made.declared;
        if (use->second.className.empty())
            return Fail(&declared, "set lines without a layout");
        if (!LoadLayouts(declared))
            return false;
        const auto layout = m_Layouts.find(use->second.className);
        if (layout == m_Layouts.end())
            return Fail(&declared, "no layout of " + use->second.className + " in script-layouts.txt");
        std::map<std::string, std::string> left = use->second.values;
        std::vector<DeclaredScriptField> fields;
        for (const LayoutField& field : layout->second)
        {
            const auto given = left.find(field.name);
            const std::string value = given != left.end() ? given->second : field.value;
            if (given != left.end())
                left.erase(given);
            if (!AppendLayoutField(field, value, FindFrom(made.file->pathName), fields))
                return Fail(&declared, "cannot set " + field.name + " to '" + value + "' on " + use->second.className);
        }
        if (!left.empty())
            return Fail(&declared, use->second.className + " has no field " + left.begin()->first);
        for (DeclaredScriptField& each : fields)
            behaviour.AddDeclaredScriptField(std::move(each));
        return true;
    }

    // The physics manager's settings that the physics kit holds (no field of the manager): the builder runs
    // without the kit, where the manager writes each of them as 1, so the builder writes them itself, in the
    // order and form the manager's transfer gives them after its gravity (12 bytes) and default material
    // (8): the bounce threshold, the sleep velocity, the sleep angular velocity, the maximum angular velocity
    // and the minimum penetration for penalty. Their values start as the manager has them with the kit: the
    // kit's own (a bounce threshold of 2, sleep velocities of 0.15 and 0.14, a maximum angular velocity of
    // 7), the penetration the manager sets when it is made (0.01); a declaration may give others
    // ("bounceThreshold", "sleepVelocity", "sleepAngularVelocity", "maxAngularVelocity",
    // "minPenetrationForPenalty", each not negative).
    struct PhysicsKitSettings
    {
        float values[5] = {2.0f, 0.15f, 0.14f, 7.0f, 0.01f};
    };
    static constexpr const char* kPhysicsKitSettingNames[5] = {"bounceThreshold", "sleepVelocity", "sleepAngularVelocity",
                                                               "maxAngularVelocity", "minPenetrationForPenalty"};
    static constexpr size_t kPhysicsKitSettingsOffset = 20;

    bool SetPhysicsKitSetting(Made& made, const std::string& key, const std::string& value)
    {
        for (int i = 0; i < 5; ++i)
        {
            if (key != kPhysicsKitSettingNames[i])
                continue;
            std::vector<float> number;
            if (!ParseFloats(value, 1, number) || !std::isfinite(number[0]) || number[0] < 0.0f)
                return false;
            m_PhysicsKitSettings[made.declared].values[i] = number[0];
            return true;
        }
        return false;
    }

    // The written manager's five kit settings replaced by the builder's (the manager wrote 1 for each, or,
    // where a kit runs in the builder's process, the kit's current values). The gravity in front of them
    // shows the layout is the one the builder knows.
    bool WritePhysicsKitSettings(const Made& made, std::vector<uint8_t>& bytes)
    {
        const PhysicsKitSettings settings = m_PhysicsKitSettings[made.declared];
        const Vector3f gravity = static_cast<PhysicsManager&>(*made.object).GetGravity();
        const float expected[3] = {gravity.x, gravity.y, gravity.z};
        if (bytes.size() < kPhysicsKitSettingsOffset + sizeof(settings.values) || std::memcmp(bytes.data(), expected, 12) != 0)
            return Fail(made.declared, "the physics manager's settings are not where the builder writes them");
        std::memcpy(bytes.data() + kPhysicsKitSettingsOffset, settings.values, sizeof(settings.values));
        return true;
    }

    bool WriteFile(const DeclaredFile& file, const std::string& folder)
    {
        PersistentManager& manager = *GetPersistentManager();
        if (!manager.BeginFileWriting(file.pathName))
            return Fail(nullptr, "cannot write " + file.pathName);
        std::vector<SerializedFileWriterObject> records;
        bool written = true;
        for (const Made& made : m_Made)
        {
            if (made.file != &file)
                continue;
            SerializedFileWriterObject record;
            record.localID = made.declared->localID;
            int32_t pathID = 0;
            written = written && manager.WriteObjectForFile(*made.object, pathID, record.bytes) &&
                      pathID == made.declared->localID;
            if (written && made.object->GetClassID() == PhysicsManager::kClassID && !WritePhysicsKitSettings(made, record.bytes))
            {
                manager.EndFileWriting(nullptr);
                return false;
            }
            record.classID = made.object->GetClassID();
            records.push_back(std::move(record));
        }
        std::vector<FileIdentifier> externals;
        manager.EndFileWriting(&externals);
        if (!written)
            return Fail(nullptr, "cannot write the objects of " + file.pathName);
        std::vector<SerializedFileWriterExternal> externalRecords;
        for (const FileIdentifier& external : externals)
        {
            SerializedFileWriterExternal entry;
            entry.pathName = external.pathName;
            entry.type = external.type;
            externalRecords.push_back(entry);
        }
        const std::string target = JoinPath(folder, OutputFileName(file.pathName));
        if (!WriteSerializedFileToPath(target, WriteSerializedFile(records, externalRecords)))
            return Fail(nullptr, "cannot write the file " + target);
        return true;
    }

    // Components first, then game objects, then everything else.
    void DestroyMadeObjects()
    {
        LockObjectCreation();
        for (int pass = 0; pass < 3; ++pass)
            for (Made& made : m_Made)
            {
                Object* object = made.object;
                if (object == nullptr)
                    continue;
                const bool isComponent = object->IsDerivedFrom(2);
                const bool isGameObject = object->IsDerivedFrom(GameObject::kClassID);
                if ((pass == 0 && isComponent) || (pass == 1 && isGameObject) || pass == 2)
                {
                    DeleteObjectUnlocked(object);
                    made.object = nullptr;
                }
            }
        UnlockObjectCreation();
    }

    // A relative path below the source folder, with no way up out of it.
    static bool IsPlainRelativePath(const std::string& path)
    {
        if (path.empty() || path[0] == '/' || path.back() == '/')
            return false;
        for (size_t start = 0; start <= path.size();)
        {
            size_t end = path.find('/', start);
            if (end == std::string::npos)
                end = path.size();
            const std::string part = path.substr(start, end - start);
            if (part.empty() || part == "." || part == "..")
                return false;
            start = end + 1;
        }
        return true;
    }

    // "textFile <path below the source folder>": the asset's bytes are the file's, unchanged.
    // "textTable <path>": the same for a table of texts by key ("key,text" rows under a header line), which
    // the game splits at every comma with no quoting: a row must hold exactly one comma (a text with a
    // comma would be cut there), a key and no key twice.
    bool SetTextAssetValue(TextAsset& asset, const std::string& key, const std::string& value)
    {
        if ((key != "textFile" && key != "textTable") || m_SourceFolder.empty() || !IsPlainRelativePath(value))
            return false;
        std::string bytes;
        const std::string path = JoinPath(m_SourceFolder, value);
        if (!FileExists(path) || !ReadTextFile(bytes, path))
            return false;
        if (key == "textTable")
        {
            m_ValueError = CheckKeyedTextTable(bytes);
            if (!m_ValueError.empty())
            {
                m_ValueError = value + " " + m_ValueError;
                return false;
            }
        }
        asset.SetScriptTextDefault(bytes);
        return true;
    }

    // "shader <local id> [file]", "queue <n>", "keyword <name>", "float <property> <value>",
    // "color <property> <r> <g> <b> <a>": the material's stored values (its saved properties as given).
    bool SetMaterialValue(Material& material, const std::string& path, const std::string& key, const std::string& value)
    {
        long long number = 0;
        const size_t space = value.find(' ');
        const std::string first = value.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : value.substr(space + 1);
        if (key == "shader")
        {
            Object* target = Find(rest.empty() ? path : rest, first);
            if (target == nullptr || !target->IsDerivedFrom(Shader::kClassID))
                return false;
            material.SetShader(static_cast<Shader*>(target));
            return true;
        }
        if (key == "queue" && ParseInt(value, -1, INT32_MAX, number))
            material.SetCustomRenderQueue(static_cast<int>(number));
        else if (key == "keyword" && !value.empty())
        {
            std::vector<std::string> keywords = material.GetShaderKeywords();
            keywords.push_back(value);
            material.SetShaderKeywords(keywords);
        }
        else if ((key == "float" || key == "color") && !first.empty())
        {
            std::vector<float> numbers;
            if (!ParseFloats(rest, key == "float" ? 1 : 4, numbers))
                return false;
            FastPropertyName name;
            name.Init(first.c_str());
            VornaPropertySheet& saved = material.GetWritableSavedProperties();
            if (key == "float")
                saved.m_Floats[name] = numbers[0];
            else
                saved.m_Colors[name] = ColorRGBAf(numbers[0], numbers[1], numbers[2], numbers[3]);
        }
        else
            return false;
        return true;
    }

    // "resource <local id> <file> <resource path>": the object is found by Resources.Load under the path
    // (stored lower-case, as the loads look it up; the path may hold blanks).
    bool SetResourceValue(ResourceManager& resources, const std::string& key, const std::string& value)
    {
        const size_t first = value.find(' ');
        const size_t second = first == std::string::npos ? std::string::npos : value.find(' ', first + 1);
        if (key != "resource" || second == std::string::npos || second + 1 >= value.size())
            return false;
        Object* target = Find(value.substr(first + 1, second - first - 1), value.substr(0, first));
        if (target == nullptr)
            return false;
        resources.m_Container.emplace(ToLowerASCII(value.substr(second + 1)), PPtr<Object>(target->GetInstanceID()));
        return true;
    }

    std::string& m_Error;
    std::vector<Made> m_Made;
    std::vector<MappedShader> m_MappedShaders;
    std::string m_SourceFolder;
    std::map<const DeclaredObject*, PhysicsKitSettings> m_PhysicsKitSettings;
    std::map<const DeclaredObject*, WrittenScript> m_WrittenScripts;
    // Why the last value was refused, when it has more to say than "cannot set".
    std::string m_ValueError;
    std::map<std::string, std::vector<LayoutField>> m_Layouts;
    bool m_LayoutsLoaded = false;
    std::map<const DeclaredObject*, LayoutUse> m_LayoutUses;
    // The samples each generated clip has so far (SoundContent.h).
    std::map<Object*, std::vector<float>> m_GeneratedSounds;
};
}

bool ParseDeclaredScriptField(const std::string& text, const FindDeclaredObject& find,
                              std::vector<DeclaredScriptField>& fields)
{
    // Structured values first: a list's count, an atlas's sprite records, a font's glyph data.
    const size_t split = text.find(' ');
    const SceneValueResult structured = ExpandUIScriptField(
        text.substr(0, split), split == std::string::npos ? std::string() : text.substr(split + 1), find, fields);
    if (structured != kSceneValueNotHandled)
        return structured == kSceneValueSet;
    DeclaredScriptField field;
    if (!ParseFlatScriptField(text, find, field))
        return false;
    fields.push_back(std::move(field));
    return true;
}

bool BuildContent(const ContentDeclaration& declaration, const std::string& outputFolder, std::string& error)
{
    ForgetSceneContent();
    ForgetUIContent();
    ForgetAnimatorContent();
    // The build declares its own tags and layers over the built-in ones; the caller's come back afterwards.
    const TagRegistryState caller = SaveTagRegistryState();
    ResetDeclaredTagsAndLayers();
    bool built = false;
    {
        Builder builder(error);
        built = builder.Build(declaration, outputFolder);
    }
    ForgetSceneContent();
    ForgetUIContent();
    ForgetAnimatorContent();
    RestoreTagRegistryState(caller);
    return built;
}

void InitializeContentEnvironment()
{
    InitializeObjectRegistries();
    RegisterAllClasses();
    InitializeClasses();
    CreatePathNamePersistentManager(2);
}

void CleanupContentEnvironment()
{
    CleanupPersistentManager();
    CleanupClasses();
    CleanupObjectRegistries();
}
