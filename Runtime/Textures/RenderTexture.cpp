// The render texture's registration.
#include "Runtime/Textures/RenderTexture.h"

#include "Runtime/BaseClasses/ClassRegistration.h"

VORNA_REGISTER_CLASS(RenderTexture, Texture, kConcrete)
