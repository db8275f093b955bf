// How an engine class connects its transfer routine to the object's four virtual transfer slots.
// In the class: VORNA_DECLARE_OBJECT_TRANSFERS; in its source file, after including this header:
// VORNA_IMPLEMENT_OBJECT_TRANSFERS(ClassName). The type-tree slot opens the root "Base" with the class name.
#pragma once

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

#define VORNA_DECLARE_OBJECT_TRANSFERS                                                                                 \
    void VirtualRedirectTransfer(BinaryWriteTransfer& transfer) override;                                              \
    void VirtualRedirectTransfer(BinaryReadTransfer& transfer) override;                                               \
    void VirtualRedirectTransfer(PPtrRemapTransfer& transfer) override;                                                \
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override;

#define VORNA_IMPLEMENT_OBJECT_TRANSFERS(ClassName)                                                                    \
    void ClassName::VirtualRedirectTransfer(BinaryWriteTransfer& transfer) { Transfer(transfer); }                     \
    void ClassName::VirtualRedirectTransfer(BinaryReadTransfer& transfer) { Transfer(transfer); }                      \
    void ClassName::VirtualRedirectTransfer(PPtrRemapTransfer& transfer) { Transfer(transfer); }                       \
    void ClassName::VirtualRedirectTransfer(TypeTreeTransfer& transfer)                                                \
    {                                                                                                                  \
        transfer.BeginNode("Base", GetClassName(), this, 0);                                                           \
        Transfer(transfer);                                                                                            \
        transfer.EndNode();                                                                                            \
    }
