// CGProgram (ClassID 109): a program text asset that the engine registers and loads without using its
// content; stored exactly like a TextAsset.
#pragma once

#include <string>

#include "Runtime/Mono/Bridge/TextAsset.h"

class CGProgram : public TextAsset
{
public:
    static constexpr int kClassID = 109;
    CGProgram(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    static void RegisterClass();

    // The parsed name: empty; nothing stores or writes it.
    const std::string& GetParsedName() const { return m_ParsedName; }

private:
    // Neither string is stored; no operation of the engine writes them.
    std::string m_Source;
    std::string m_ParsedName;
};

void RegisterClass_CGProgram();
