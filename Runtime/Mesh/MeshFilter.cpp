// MeshFilter: its transfers and registration.
#include "Runtime/Mesh/MeshFilter.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

VORNA_REGISTER_CLASS(MeshFilter, Component, kConcrete)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(MeshFilter)
