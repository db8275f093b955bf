// The capabilities record and its derived flags.
#include "Runtime/GfxDevice/GraphicsCaps.h"

GfxCapabilities gGraphicsCaps;

void ComputeDerivedCapabilities(GfxCapabilities& caps) { caps.derivedFlag = caps.maxTextureUnits >= 8; }
