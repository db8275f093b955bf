/*
 * Registers the component and generates its transfer functions for the serializer.
 */
#include "Runtime/Mesh/Pipeline.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Serialize/TransferFunctions.h"

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Pipeline)
VORNA_REGISTER_CLASS(Pipeline, Component, kConcrete)
