// Engine classes used as script field types, transferred in their native object's own serialized form.
// Not built yet: the managed AnimationCurve, Gradient, RectOffset and GUIStyle fields get no command
// until their converters are added here.
#include "Runtime/Mono/Serialization/ScriptFieldStreams.h"

void AddEngineTypeReadConverters(ScriptTransferConverters&) {}
void AddEngineTypeWriteConverters(ScriptTransferConverters&) {}
void AddEngineTypeTypeTreeConverters(ScriptTransferConverters&) {}
void AddEngineTypeRemapConverters(ScriptTransferConverters&) {}
