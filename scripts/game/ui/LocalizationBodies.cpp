// Game.LineReader (lines of a UTF-8 text and its key = value pairs), Game.Localization (the toolkit's texts
// of the chosen language, one text asset per language named after it, the choice kept in the preferences
// and announced to every UI root) and Game.Localize (a label's text, an input field's placeholder or a
// sprite's name looked up by key and re-applied when the language changes).
#include "scripts/game/ui/InputSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using Reader = Game::LineReader;
using LocalizeComponent = Game::Localize;
using TextAsset = VornaEngine::TextAsset;

namespace localization
{
// Keeps one language's table of keys and texts and puts those texts into labels, placeholders and
// sprite names. A choice runs from set_language through Load, where a line reader parses the
// asset, to Set, which stores the table and broadcasts the change. Localize components fetch their
// text through Get in Apply and remember the language they show, so a repeated announcement costs
// nothing. Everything meets in the static slot `current`, which get_instance fills on demand and
// Awake, OnEnable and OnDestroy maintain.
auto* LocalizationS() { return Statics_Game_Localization(); }
inline Dictionary* NewDictionary() { return New_System_Collections_Generic_Dictionary_2_String_String(); }
inline ManagedString* LocalizationNameOf(void* object) { return game::Cast<VornaEngine::Object>(object)->name(); }
inline ManagedString* Trim(ManagedString* s) { return reinterpret_cast<System::String*>(s)->Trim(); }
} // namespace localization
using namespace localization;

void Game_LineReader_ctor_ByteArray(Reader* self, ManagedArray* bytes, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // Keeps the array itself, not a copy, so it must not change while lines are being read.
    self->buffer = bytes;
}
void Game_LineReader_ctor_VornaEngine_TextAsset(Reader* self, TextAsset* asset, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->buffer = asset->bytes();
}
bool Game_LineReader_get_canRead(Reader* self, const ZentuMethod*)
{
    return self->buffer != nullptr && self->position < Length(self->buffer);
}

ManagedString* Game_LineReader_ReadLine(Reader* self, const ZentuMethod*)
{
    if (!self->canRead())
        return nullptr;
    const int32_t length = Length(self->buffer);
    // Skips line ends, blank lines and leading tabs, but not spaces, which are 32. The bytes are
    // read unsigned, so those of non-ASCII characters, 128 and up, are not mistaken for control
    // characters.
    while (self->position < length && At<uint8_t>(self->buffer, self->position) < 32)
        ++self->position;
    if (self->position >= length)
    {
        self->position = length;
        return nullptr;
    }
    const int32_t start = self->position;
    int32_t end = start;
    // Stops at either line end character. For a CR LF pair it stops at the CR, and the LF is
    // skipped by the next call.
    while (end < length && At<uint8_t>(self->buffer, end) != 10 && At<uint8_t>(self->buffer, end) != 13)
        ++end;
    ManagedString* line = CallVirtual_System_Text_Encoding_GetString_ByteArray_Int32_Int32(
        System::Text::Encoding::UTF8(), self->buffer, start, end - start);
    // Steps over the line end. After a last line without one, position is length + 1, which
    // canRead still refuses.
    self->position = end + 1;
    return line;
}

Dictionary* Game_LineReader_ReadDictionary(Reader* self, const ZentuMethod*)
{
    Dictionary* dictionary = NewDictionary();
    ManagedArray* separator = NewArray(zentu::gen::kType_System_Char, 1);
    At<char16_t>(separator, 0) = u'=';
    while (self->canRead())
    {
        ManagedString* line = self->ReadLine();
        // canRead can be true with only control bytes left; ReadLine then finds no line.
        if (line == nullptr)
            break;
        if (reinterpret_cast<System::String*>(line)->StartsWith(UI_TEXT(Localization_CommentMarker)))
            continue;
        // At most two parts, so only the first = divides: "a = b = c" gives key "a" and value "b =
        // c". Option 1 drops empty parts, so "key=" yields one part and is skipped below.
        ManagedArray* parts = Call_System_String_Split_CharArray_Int32_System_StringSplitOptions(
            reinterpret_cast<System::String*>(line), separator, 2, 1);
        if (Length(parts) != 2)
            continue;
        ManagedString* key = Trim(At<ManagedString*>(parts, 0));
        ManagedString* value = Replace(Trim(At<ManagedString*>(parts, 1)), UI_TEXT(Localization_Escape),
                                       UI_TEXT(Localization_EscapeReplacement));
        // Assigning through the indexer lets a repeated key replace the earlier text instead of
        // failing.
        Call_System_Collections_Generic_Dictionary_2_String_String_set_Item_TKey_TValue(dictionary, key, value);
    }
    return dictionary;
}

void Game_Localization_ctor(Localization* self, const ZentuMethod*)
{
    self->defaultLanguage = UI_TEXT(Localization_DefaultLanguage);
    self->table = NewDictionary();
    Call_VornaEngine_MonoBehaviour_ctor(zentu::gen::Upcast<VornaEngine::MonoBehaviour>(self));
}

Localization* Game_Localization_get_instance(const ZentuMethod*)
{
    auto* s = LocalizationS();
    // Searches the scene only when the slot holds no live object, and creates one only if the
    // search finds none.
    if (!Alive(s->current))
    {
        auto* found = VornaEngine::Object::FindObjectOfType(TypeObject(zentu::gen::kType_Game_Localization));
        s->current = Alive(found) ? game::Cast<Localization>(found) : nullptr;
    }
    if (!Alive(s->current))
    {
        GameObject* go = New_VornaEngine_GameObject_String(UI_TEXT(Localization_ObjectName));
        // The created object has to outlive scene changes, as the static slot keeps pointing to
        // it.
        VornaEngine::Object::DontDestroyOnLoad(zentu::gen::Upcast<VornaEngine::Object>(go));
        s->current = AddComponent<Localization>(go);
    }
    return s->current;
}
// Asks without creating anything, unlike instance().
bool Game_Localization_get_exists(const ZentuMethod*) { return Alive(LocalizationS()->current); }

void Game_Localization_Awake(Localization* self, const ZentuMethod*)
{
    auto* s = LocalizationS();
    // Only one instance may live: a second one removes its whole game object and leaves the slot
    // and the language alone.
    if (Alive(s->current) && s->current != self)
    {
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(GameObjectOf(self));
        return;
    }
    // Set before the language is chosen, because choosing it broadcasts, and a component that runs
    // Apply in response asks for instance().
    s->current = self;
    VornaEngine::Object::DontDestroyOnLoad(GameObjectOf(self));
    self->set_language(Call_VornaEngine_PlayerPrefs_GetString_String_String(UI_TEXT(Localization_PreferenceKey),
                                                                            self->defaultLanguage));
    // Neither the saved nor the default language led to an asset, so the first one in the list is
    // used.
    if (IsEmpty(self->activeLanguage) && self->languageAssets != nullptr && Length(self->languageAssets) > 0)
    {
        TextAsset* first = At<TextAsset*>(self->languageAssets, 0);
        self->set_language(LocalizationNameOf(zentu::gen::NotNull(first)));
    }
}
void Game_Localization_OnEnable(Localization* self, const ZentuMethod*)
{
    if (!Alive(LocalizationS()->current))
        LocalizationS()->current = self;
}
void Game_Localization_OnDestroy(Localization* self, const ZentuMethod*)
{
    // Only the owner clears the slot; a destroyed duplicate must not unregister the live instance.
    if (LocalizationS()->current == self)
        LocalizationS()->current = nullptr;
}

ManagedString* Game_Localization_get_language(Localization* self, const ZentuMethod*) { return self->activeLanguage; }
void Game_Localization_set_language_String(Localization* self, ManagedString* value, const ZentuMethod*)
{
    // Choosing the active language again does no parsing and sends no broadcast.
    if (SameText(value, self->activeLanguage))
        return;
    self->defaultLanguage = value;
    if (!IsEmpty(value) && self->languageAssets != nullptr)
    {
        for (int32_t i = 0; i < Length(self->languageAssets); ++i)
        {
            TextAsset* asset = At<TextAsset*>(self->languageAssets, i);
            if (Alive(asset) && SameText(LocalizationNameOf(asset), value))
            {
                self->Load(asset);
                return;
            }
        }
    }
    // No asset carries this name: with the table emptied Get hands back the keys themselves, and
    // the saved choice is dropped. No broadcast is sent on this path.
    Call_System_Collections_Generic_Dictionary_2_String_String_Clear(self->table);
    VornaEngine::PlayerPrefs::DeleteKey(UI_TEXT(Localization_PreferenceKey));
}

void Game_Localization_Load_VornaEngine_TextAsset(Localization* self, TextAsset* asset, const ZentuMethod*)
{
    Reader* reader = New_Game_LineReader_VornaEngine_TextAsset(asset);
    // The asset's name serves as the language's name, which is also what set_language matches
    // against.
    self->Set(LocalizationNameOf(asset), reader->ReadDictionary());
}

void Game_Localization_Set_String_System_Collections_Generic_Dictionary_2_String_String(Localization* self,
                                                                                        ManagedString* name,
                                                                                        Dictionary* dictionary,
                                                                                        const ZentuMethod*)
{
    self->activeLanguage = name;
    PrefsSetString(UI_TEXT(Localization_PreferenceKey), name);
    // Takes over the caller's dictionary without copying it, so a later set_language with an
    // unknown name empties that same object. Name and table must both be in place before the
    // broadcast, since listeners read them at once.
    self->table = dictionary;
    Call_Game_Root_Broadcast_String_Object(UI_TEXT(Localization_Message), Obj(self));
}

ManagedString* Game_Localization_Get_String(Localization* self, ManagedString* key, const ZentuMethod*)
{
    ManagedString* found = nullptr;
    // A suffixed entry wins over the plain one, so a table can hold a special text beside the
    // general one. If neither exists the key is returned, which shows up on screen as a missing
    // text.
    if (Call_System_Collections_Generic_Dictionary_2_String_String_TryGetValue_TKey_TValueRef(
            self->table, Join(key, UI_TEXT(Localization_KeySuffix)), &found))
        return found;
    if (Call_System_Collections_Generic_Dictionary_2_String_String_TryGetValue_TKey_TValueRef(self->table, key, &found))
        return found;
    return key;
}

ManagedString* Game_Localization_Localize_String(ManagedString* key, const ZentuMethod*)
{
    // Creates the localization object if there is none yet.
    Localization* loc = Game::Localization::instance();
    return Alive(loc) ? loc->Get(key) : key;
}

void Game_Localize_ctor(LocalizeComponent* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void Game_Localize_Apply(LocalizeComponent* self, const ZentuMethod*)
{
    Localization* loc = Game::Localization::instance();
    GameObject* go = GameObjectOf(self);
    auto* w = Component<Widget>(go);
    Label* label = Component<Label>(go);
    auto* sprite = Component<Game::AtlasSprite>(go);
    // Only the object's first widget counts, as the label or as the sprite.
    if (label != w)
        label = nullptr;
    if (sprite != w)
        sprite = nullptr;
    // Without a key, the label's original text becomes the key. This happens only before a
    // language has been shown; later the label may hold a translation, which would be no use as a
    // key.
    if (IsEmpty(self->shownLanguage) && IsEmpty(self->key) && label != nullptr)
        self->key = label->text();
    ManagedString* val = IsEmpty(self->key) ? EmptyText() : loc->Get(self->key);
    if (label != nullptr)
    {
        Input* input = ComponentInParent<Input>(go);
        // The input field's own label gets the text as the placeholder. Other labels inside the
        // field take it as ordinary text.
        if (input != nullptr && input->label == label)
            input->set_placeholderText(val);
        else
            label->set_text(val);
    }
    else if (sprite != nullptr)
    {
        sprite->set_spriteName(val);
        zentu::gen::Upcast<Widget>(sprite)->SnapToPixels();
    }
    // Recorded last, so that OnLocalize can tell whether this component is up to date.
    self->shownLanguage = loc->language();
}

void Game_Localize_Start(LocalizeComponent* self, const ZentuMethod*)
{
    self->started = true;
    // Checked first because Apply calls instance(), which would otherwise create a localization
    // object just for this.
    if (Game::Localization::exists())
        self->Apply();
}
void Game_Localize_OnEnable(LocalizeComponent* self, const ZentuMethod*)
{
    // Does nothing until Start has run and made the first Apply; from then on enabling catches up
    // with any change.
    if (self->started && Game::Localization::exists())
        self->Apply();
}
void Game_Localize_OnLocalize_Game_Localization(LocalizeComponent* self, Localization* loc, const ZentuMethod*)
{
    // A disabled component misses the change and catches up when it is enabled again.
    if (!Enabled(self))
        return;
    // Compares names only: a new table under the same language name is not applied here.
    if (!SameText(loc->language(), self->shownLanguage))
        self->Apply();
}
