// NamedObject: the base of the engine's assets, an object with a serialized name.
#pragma once

#include <string>

#include "Runtime/BaseClasses/InternedName.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/TransferFunctions.h"

class NamedObject : public EditorExtension
{
public:
    static constexpr int kClassID = 130;

    NamedObject(MemoryLabel label, ObjectCreationMode mode);
    ~NamedObject() override;

    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    const char* GetName() const override;
    // Stores the text only when it differs from the current name.
    void SetName(const char* name) override;
    const InternedName& GetNameInternal() const { return m_Name; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        EditorExtension::Transfer(transfer);
        std::string name = GetName();
        transfer.Transfer(name, "m_Name", 1);
        transfer.Align();
        if (transfer.IsReading())
            m_Name.AssignText(name.c_str(), GetMemoryLabel());
    }

    static void RegisterClass();

private:
    InternedName m_Name;
};

void RegisterClass_NamedObject();
