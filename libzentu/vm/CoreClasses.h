// The core class table: the classes the runtime reaches without a name lookup, filled once at start-up.
#pragma once

namespace zentu::vm
{

struct ManagedClass;
struct ZentuImage;

struct ZentuCoreClasses
{
    const ZentuImage* corlib;
    ManagedClass* objectClass;
    ManagedClass* voidClass;
    ManagedClass* booleanClass;
    ManagedClass* byteClass;
    ManagedClass* sbyteClass;
    ManagedClass* int16Class;
    ManagedClass* uint16Class;
    ManagedClass* int32Class;
    ManagedClass* uint32Class;
    ManagedClass* uintPtrClass;
    ManagedClass* intPtrClass;
    ManagedClass* int64Class;
    ManagedClass* uint64Class;
    ManagedClass* singleClass;
    ManagedClass* doubleClass;
    ManagedClass* charClass;
    ManagedClass* stringClass;
    ManagedClass* enumClass;
    ManagedClass* arrayClass;
    ManagedClass* delegateClass;
    ManagedClass* multicastDelegateClass;
    ManagedClass* asyncResultClass;
    ManagedClass* monoAsyncCallClass;
    ManagedClass* manualResetEventClass;
    ManagedClass* typeClass;
    ManagedClass* monoTypeClass;
    ManagedClass* threadClass;
    ManagedClass* appDomainClass;
    ManagedClass* appDomainSetupClass;
    ManagedClass* fieldInfoClass;
    ManagedClass* methodInfoClass;
    ManagedClass* propertyInfoClass;
    ManagedClass* eventInfoClass;
    ManagedClass* monoEventInfoClass;
    ManagedClass* stringBuilderClass;
    ManagedClass* stackFrameClass;
    ManagedClass* stackTraceClass;
    ManagedClass* typedReferenceClass;
    ManagedClass* genericIListClass;
    ManagedClass* genericICollectionClass;
    ManagedClass* genericIEnumerableClass;
    ManagedClass* nullableClass;
    ManagedClass* versionClass;
    ManagedClass* cultureInfoClass;
    ManagedClass* assemblyClass;
    ManagedClass* assemblyNameClass;
    ManagedClass* enumInfoClass;
    ManagedClass* monoFieldClass;
    ManagedClass* monoMethodClass;
    ManagedClass* monoMethodInfoClass;
    ManagedClass* monoPropertyInfoClass;
    ManagedClass* parameterInfoClass;
    ManagedClass* moduleClass;
    ManagedClass* unmanagedMarshalClass;
    ManagedClass* pointerClass;
    ManagedClass* exceptionClass;
    ManagedClass* systemExceptionClass;
    ManagedClass* argumentExceptionClass;
    ManagedClass* marshalByRefObjectClass;
    ManagedClass* waitHandleClass;
    ManagedClass* safeHandleClass;
    ManagedClass* sortKeyClass;
    ManagedClass* customAttributeDataClass;
};

// Written only by start-up (step 9); read-only afterwards.
ZentuCoreClasses& ZentuGetCoreClasses();
// Zeroes the table and looks every core class up in "mscorlib.dll"; a missing class stays null.
void ZentuCoreClassesLoad();
// The number of entries ZentuCoreClassesLoad looks up, and the namespace and name of entry i.
int ZentuCoreClassCount();
void ZentuCoreClassName(int index, const char** namespaze, const char** name);

} // namespace zentu::vm
