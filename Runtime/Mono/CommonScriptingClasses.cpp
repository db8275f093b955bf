/*
 * Expands the header's list of names into a constant table and walks it to fill a
 * CommonScriptingClasses, writing each result through a pointer to member. A row's kind picks the
 * look-up and decides whether a miss is logged; a miss leaves a null and the walk goes on. Rows
 * are taken in list order, which counts where one row builds on a class found earlier in the same
 * walk. The method look-ups form a chain that narrows from names to a class record and ends in
 * ScriptingFindMethod, while CollectScriptMethods lists methods instead of searching for one.
 */
#include "Runtime/Mono/CommonScriptingClasses.h"

#include <string>

#include "Runtime/Log/Log.h"
#include "libzentu/vm/Api.h"

using namespace zentu::vm;

namespace
{

// For class rows each kind selects its own branch in LookUpClass. For method rows only Required is
// told apart; another kind means a look-up without a message.
enum class EntryKind
{
    Required,
    Optional,
    EngineClass,
    FirstAssemblyClass,
    // The row's names are not used for this kind: the class is derived from systemSingle.
    SingleArray,
};

// One row of the table. Exactly one of the two member pointers is set, and that is how the walk
// tells a class row from a method row.
struct Entry
{
    // A pointer to member and not an address, so one constant table can fill whichever
    // CommonScriptingClasses object is passed in.
    ScriptingClassRecord CommonScriptingClasses::*classField;
    ScriptingMethod CommonScriptingClasses::*methodField;
    EntryKind kind;
    const char* assembly;
    const char* nameSpace;
    const char* klass;
    // Null in class rows. The strings in a row are literals, so the table can keep plain pointers
    // to them.
    const char* method;
};

// The trailing comma belongs to the expansion, because the list puts no separators between its
// rows. The bare kind word is completed to EntryKind::kind here, so the header needs no knowledge
// of the enum.
#define VORNA_COMMON_CLASS_ENTRY(field, kind, assembly, nameSpace, name)                                               \
    {&CommonScriptingClasses::field, nullptr, EntryKind::kind, assembly, nameSpace, name, nullptr},
#define VORNA_COMMON_METHOD_ENTRY(field, kind, assembly, nameSpace, klass, name)                                       \
    {nullptr, &CommonScriptingClasses::field, EntryKind::kind, assembly, nameSpace, klass, name},
// For example, the vector2 row expands to {&CommonScriptingClasses::vector2, nullptr,
// EntryKind::Required, "VornaEngine.dll", "VornaEngine", "Vector2", nullptr}. Rows keep the order
// of the list.
const Entry kEntries[] = {VORNA_COMMON_SCRIPTING_CLASSES(VORNA_COMMON_CLASS_ENTRY, VORNA_COMMON_METHOD_ENTRY)};
#undef VORNA_COMMON_CLASS_ENTRY
#undef VORNA_COMMON_METHOD_ENTRY

// Takes the partly filled set as well as the row, since an array row needs a class stored by an
// earlier one.
ScriptingClassRecord LookUpClass(const CommonScriptingClasses& classes, const Entry& entry)
{
    switch (entry.kind)
    {
    case EntryKind::Required:
        return FindRequiredScriptingClass(entry.assembly, entry.nameSpace, entry.klass);
    case EntryKind::Optional:
        return ScriptingFindClass(entry.assembly, entry.nameSpace, entry.klass);
    case EntryKind::EngineClass:
        // GetVornaEngineClass takes the class name before the namespace, the reverse of the other
        // look-ups. Both are plain strings, so a swap would compile and simply find nothing.
        return GetVornaEngineClass(entry.klass, entry.nameSpace, false);
    case EntryKind::FirstAssemblyClass:
        return GetVornaEngineClass(entry.klass, entry.nameSpace, true);
    case EntryKind::SingleArray:
        // The 1 is the array rank, giving Single[]. Works only if the systemSingle row was handled
        // before this one; if that class was missing, the result is null instead of a call with a
        // null element class.
        return classes.systemSingle != nullptr ? ZentuApiArrayClassGet(classes.systemSingle, 1) : nullptr;
    }
    // Not reached by the five kinds above; it gives the function a result on each path.
    return nullptr;
}

} // namespace

// Overwrites each listed field, so a second call replaces all earlier results, including with
// nulls for names no longer found. Nothing tells the caller about a miss, so a field has to be
// tested before use.
void LookupCommonScriptingClasses(CommonScriptingClasses& classes)
{
    for (const Entry& entry : kEntries)
    {
        // A class row is recognised by its set classField; otherwise methodField is the one that
        // is set. Writing through the null one would be undefined.
        if (entry.classField != nullptr)
            classes.*entry.classField = LookUpClass(classes, entry);
        else if (entry.kind == EntryKind::Required)
            classes.*entry.methodField =
                FindRequiredScriptingMethod(entry.assembly, entry.nameSpace, entry.klass, entry.method);
        else
            classes.*entry.methodField =
                FindScriptingMethodByName(entry.assembly, entry.nameSpace, entry.klass, entry.method, 0);
    }
}

// Computed from the table itself, so it follows the list when a row is added or removed. This
// works because kEntries is an array here and not a pointer.
int CommonScriptingClassEntryCount() { return static_cast<int>(sizeof kEntries / sizeof kEntries[0]); }

ScriptingClassRecord FindRequiredScriptingClass(const char* assembly, const char* nameSpace, const char* name)
{
    ScriptingClassRecord klass = ScriptingFindClass(assembly, nameSpace, name);
    // Required affects only the message: the null is still returned below, and execution goes on.
    if (klass == nullptr)
        ErrorString(std::string("Unable to find type [") + assembly + "]" + nameSpace + "." + name);
    return klass;
}

ScriptingMethod FindRequiredScriptingMethod(const char* assembly, const char* nameSpace, const char* klass,
                                            const char* method)
{
    // A missing class and a missing method both end in a null handle here, so the message logged
    // below is the same for the two cases.
    ScriptingMethod found = FindScriptingMethod(assembly, nameSpace, klass, method);
    if (found.IsNull())
        ErrorString(std::string("Unable to find method ") + method + " in [" + assembly + "]" + nameSpace + "." +
                    klass);
    return found;
}

ScriptingMethod FindScriptingMethod(const char* assembly, const char* nameSpace, const char* klass, const char* method)
{
    // Filter flags of 0 mean no restriction, so base classes are searched too.
    return FindScriptingMethodByName(assembly, nameSpace, klass, method, 0);
}

ScriptingMethod FindScriptingMethodByName(const char* assembly, const char* nameSpace, const char* klass,
                                          const char* method, int filterFlags)
{
    // The class result is passed on without a test; when the class is not found,
    // ScriptingFindMethod receives a null class.
    return FindScriptingMethodInClass(ScriptingFindClass(assembly, nameSpace, klass), method, filterFlags);
}

ScriptingMethod FindScriptingMethodInClass(ScriptingClassRecord klass, const char* name, int filterFlags)
{
    // The -1 stands for any parameter count. Where a name is overloaded, the caller cannot choose
    // the overload through this function.
    return ScriptingFindMethod(klass, name, -1, filterFlags);
}

// Appends to methods without clearing it, so a caller can gather several classes in one vector. A
// method overridden in a derived class is listed there and again at its base, since duplicates are
// not removed. A null class adds nothing.
void CollectScriptMethods(ScriptingClassRecord klass, std::vector<ScriptingMethod>& methods, int filterFlags)
{
    for (ScriptingClassRecord current = klass; current != nullptr; current = ZentuApiClassGetParent(current))
    {
        // The iterator must start at null for each class; carried over from the previous class, it
        // would not begin at the first method of the next one.
        void* iter = nullptr;
        // The inner loop ends when the call returns null. The test for a set filter comes first,
        // so with no filter the match is not evaluated and the method is taken.
        while (const ZentuMethod* method = ZentuApiClassGetMethods(current, &iter))
            if (!MethodFilterIsSet(filterFlags) || ScriptingMethodMatchesFilter(method, filterFlags))
                methods.push_back(ScriptingMethodFromRecord(method));
        // Checked after the class's own methods are in, so the flag cuts off the bases only. For C
        // deriving from B deriving from A, flag 8 yields C's methods; without it the order is C,
        // B, A, then the root class.
        if (filterFlags & kMethodFilterNoBaseClassSearch)
            break;
    }
}
