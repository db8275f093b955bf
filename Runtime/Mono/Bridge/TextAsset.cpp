// The text asset's script text and its class registration.
#include "Runtime/Mono/Bridge/TextAsset.h"

#include <cstring>

#include "Runtime/BaseClasses/ClassRegistration.h"

bool TextAsset::SetScriptText(const std::string& bytes, bool)
{
    m_Script = bytes;
    return true;
}

const std::string& TextAsset::GetScriptClassName() const
{
    static const std::string empty;
    return empty;
}

std::string TextAsset::GetText() const { return std::string(m_Script.c_str()); }

VORNA_IMPLEMENT_OBJECT_TRANSFERS(TextAsset)
VORNA_REGISTER_CLASS(TextAsset, NamedObject, kConcrete)
