// What the engine asks of the text rendering subsystem: its start-up and shutdown and its caches. The text
// module installs the table when the Font class registers (TextMeshGenerator.cpp). Main thread only.
#pragma once

#include "Runtime/Core/ServiceTable.h"

struct TextServices
{
    static constexpr const char* kServiceName = "text services";

    void (*CreateTextRenderingSystem)();
    void (*DeleteTextRenderingSystem)();
    void (*FlushTextMeshCache)();
    void (*TextCacheTrimUnused)();
};

inline void InstallTextServices(const TextServices* table) { ServiceTable<TextServices>::Install(table); }
inline const TextServices& GetTextServices() { return ServiceTable<TextServices>::Get(); }

inline void CreateTextRenderingSystem() { GetTextServices().CreateTextRenderingSystem(); }
inline void DeleteTextRenderingSystem() { GetTextServices().DeleteTextRenderingSystem(); }
// Without the text module registered (no Font class) there is no cached text: flushes and trims do nothing.
inline void FlushTextMeshCache()
{
    if (const TextServices* table = ServiceTable<TextServices>::Find())
        table->FlushTextMeshCache();
}
// Drops cached text entries unused for more than 5 frames.
inline void TextCacheTrimUnused()
{
    if (const TextServices* table = ServiceTable<TextServices>::Find())
        table->TextCacheTrimUnused();
}
