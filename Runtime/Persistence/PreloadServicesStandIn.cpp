// Stand-in for the texture uploads and the procedural-material system until those subsystems exist:
// nothing is queued for upload and there is no procedural-material system. Listed in docs/stand-ins.md.
#include "Runtime/Persistence/PreloadServices.h"

void ProcessQueuedTextureUploads() {}
SubstanceSystem* GetSubstanceSystem() { return nullptr; }
bool IsSubstanceGenerationIdle(SubstanceSystem*) { return true; }
void WakeSubstanceSystem(SubstanceSystem*, bool) {}
