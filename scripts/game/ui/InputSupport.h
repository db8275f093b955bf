// What the bodies of the input and choice components share: texts cut and compared, the component found
// on an object or its parents, the event delegate lists and handlers over a method of the program.
#pragma once

#include "scripts/game/ui/EventSupport.h"
#include "scripts/game/ui/UITweenSupport.h"

namespace ui
{
using Label = Game::UILabel;
using Input = Game::UIInput;
using Toggle = Game::Toggle;
using Localization = Game::Localization;
using Popup = Game::UIPopupList;
using Dictionary = System_Collections_Generic_Dictionary_2_String_String_t;

inline ManagedString* Substring(ManagedString* text, int32_t from, int32_t count)
{
    return reinterpret_cast<System::String*>(text)->Substring(from, count);
}
inline ManagedString* Tail(ManagedString* text, int32_t from) { return Substring(text, from, text->length - from); }
inline ManagedString* EmptyText() { return tween::NewText(""); }
using tween::SameText;
inline ManagedString* Replace(ManagedString* text, ManagedString* from, ManagedString* to)
{
    return reinterpret_cast<System::String*>(text)->Replace(from, to);
}
// Whether the text holds the character (an ordinal search).
inline bool Contains(ManagedString* text, char16_t c)
{
    for (int32_t i = 0; text != nullptr && i < text->length; ++i)
        if (text->chars[i] == c)
            return true;
    return false;
}
// The first ordinal occurrence of `what` in text at or after `from`, -1 when there is none.
inline int32_t Find(ManagedString* text, ManagedString* what, int32_t from)
{
    for (int32_t i = from < 0 ? 0 : from; i + what->length <= text->length; ++i)
    {
        int32_t k = 0;
        while (k < what->length && text->chars[i + k] == what->chars[k])
            ++k;
        if (k == what->length)
            return i;
    }
    return -1;
}

inline GameObject* SelectedObject() { return Game::UICamera::selectedObject(); }
inline void Select(GameObject* g) { Game::UICamera::set_selectedObject(g); }

// A handler over the component's method run by the list (added once).
inline void AddHandler(DelegateList* list, void* target, uint32_t token)
{
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(
        list, HandlerOver(target, token));
}
inline void RemoveHandler(DelegateList* list, void* target, uint32_t token)
{
    Game::EventDelegate::Remove(list, HandlerOver(target, token));
}
inline bool ListIsValid(DelegateList* list)
{
    return Call_Game_EventDelegate_IsValid_System_Collections_Generic_List_1_Game_EventDelegate(list);
}
inline void RunList(DelegateList* list)
{
    Call_Game_EventDelegate_Execute_System_Collections_Generic_List_1_Game_EventDelegate(list);
}

inline void PrefsSetString(ManagedString* key, ManagedString* value)
{
    VornaEngine::PlayerPrefs::SetString(key, value);
}
inline ManagedString* PrefsGetString(ManagedString* key) { return Call_VornaEngine_PlayerPrefs_GetString_String(key); }

} // namespace ui
