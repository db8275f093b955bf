// The legacy GUI elements' registration.
#include "Runtime/Text/GUIElements.h"

#include "Runtime/BaseClasses/ClassRegistration.h"

VORNA_REGISTER_CLASS(GUIElement, Behaviour, kAbstract)
VORNA_REGISTER_CLASS(GUITexture, GUIElement, kConcrete)
VORNA_REGISTER_CLASS(GUIText, GUIElement, kConcrete)
