// Stand-in for the text rendering subsystem: start-up, shutdown and flushes are noted in the call trace.
#include "StandIns/CallTrace/StandInCallTrace.h"
#include "StandIns/TextServices/TextServicesStandInControl.h"

namespace TextServicesStandIn
{
namespace
{

void CreateTextRenderingSystem() { NoteStandInCall("CreateTextRenderingSystem"); }

void DeleteTextRenderingSystem() { NoteStandInCall("DeleteTextRenderingSystem"); }

void FlushTextMeshCache() { NoteStandInCall("FlushTextMeshCache"); }

void TextCacheTrimUnused() {}

TextServices MakeTable()
{
    TextServices table{};
    table.CreateTextRenderingSystem = CreateTextRenderingSystem;
    table.DeleteTextRenderingSystem = DeleteTextRenderingSystem;
    table.FlushTextMeshCache = FlushTextMeshCache;
    table.TextCacheTrimUnused = TextCacheTrimUnused;
    return table;
}
} // namespace
} // namespace TextServicesStandIn

void InstallTextServicesStandIn()
{
    static const TextServices table = TextServicesStandIn::MakeTable();
    InstallTextServices(&table);
}
