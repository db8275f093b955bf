// The toolkit's callback records: binding by name (cached, rebound on change, non-public and inherited
// methods, a missing name refused), lists run with one-shot entries and callbacks that change the list,
// duplicates, removal, equality, texts, destroyed targets and handlers made in code.
#include <string>

#include "UIToolkitFixture.h"
#include "tests/support/ManagedExceptions.h"

namespace ui_delegate_tests
{
using namespace ui_test;
using test_support::ManagedText;
using test_support::RaisedBy;
using Log = Game_UICallbackLog_t;
using Record = Game_EventDelegate_t;
using HandlerRef = Game_EventDelegate_Handler_t*;
using ListRef = System_Collections_Generic_List_1_Game_EventDelegate_t*;

zentu::vm::ManagedString* MText(const char* s) { return zentu::vm::ZentuStringNewFromCString(s); }
// A log with a null record reads as an empty text. That is why the tests can start a log afresh by
// setting its record to null, and why a log nobody called can be compared as text.
std::string RecordOf(Log* log) { return log->record != nullptr ? ManagedText(log->record) : std::string(); }
// Builds the handler from a method token, without the lookup by name that records use. Every call
// makes a new handler object, so two handlers of one target and method differ by pointer and can
// be told equal only by what they hold.
HandlerRef HandlerOf(void* target, uint32_t token)
{
    return New_Game_EventDelegate_Handler_Object_IntPtr(reinterpret_cast<zentu::vm::ManagedObject*>(target),
                                                        reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(token)));
}
ListRef NewList() { return New_System_Collections_Generic_List_1_Game_EventDelegate(); }
int32_t CountOf(ListRef l) { return Call_System_Collections_Generic_List_1_Game_EventDelegate_get_Count(l); }
Record* At(ListRef l, int32_t i) { return Call_System_Collections_Generic_List_1_Game_EventDelegate_get_Item_Int32(l, i); }
// The list's own Add stores the given pointer as it is: null entries, duplicates and the very same
// record object all go in. The toolkit's Add, tested further down, skips duplicates and stores a
// copy.
void Push(ListRef l, Record* r) { Call_System_Collections_Generic_List_1_Game_EventDelegate_Add_T(l, r); }
// Making a record does not look the method up, so a wrong name raises only at the first Get or
// Execute. The target arrives as void* and is cast unchecked: it has to be a MonoBehaviour, or
// null. The one-shot flag is written straight to the field.
Record* Named(void* target, const char* method, bool once = false)
{
    Record* r = New_Game_EventDelegate_VornaEngine_MonoBehaviour_String(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(target), MText(method));
    r->fireOnce = once;
    return r;
}
void RunList(ListRef l) { Call_Game_EventDelegate_Execute_System_Collections_Generic_List_1_Game_EventDelegate(l); }
// The call is virtual, so the record's own Equals answers, not the object default. The record is
// the receiver and must not be null; the other side may be null, a record, a handler or an
// unrelated object.
bool Equal(Record* r, void* other)
{
    return CallVirtual_System_Object_Equals_Object(reinterpret_cast<System_Object_t*>(r), reinterpret_cast<zentu::vm::ManagedObject*>(other));
}

class UIDelegateTest : public UIToolkitTest
{
protected:
    // Each log sits on a new game object of its own, so two logs are distinct targets of one
    // class. A derived class is still read through the base struct, which relies on the base's
    // fields coming first.
    Log* NewLog(const char* className = "UICallbackLog") { return Add<Log>(NewGameObject(), className); }
};

TEST_F(UIDelegateTest, RecordsBindByNameOnceAndRebindWhenTheNameChanges)
{
    Log* log = NewLog();
    Record* r = Named(log, "Ping");
    EXPECT_TRUE(Call_Game_EventDelegate_get_isValid(r));
    EXPECT_TRUE(Call_Game_EventDelegate_get_isEnabled(r));
    // Kept so that later lines can tell the cached handler from one bound anew by comparing
    // pointers.
    HandlerRef first = Call_Game_EventDelegate_Get(r);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Call_Game_EventDelegate_Get(r), first) << "the bound handler is cached";
    EXPECT_TRUE(Call_Game_EventDelegate_Execute(r));
    EXPECT_TRUE(Call_Game_EventDelegate_Execute(r));
    EXPECT_EQ(RecordOf(log), "Ping Ping ");

    // The record has already run as Ping, so a handler for the old name is in the cache at this
    // point. If the setter left it there, the next Execute would write Ping again.
    Call_Game_EventDelegate_set_methodName_String(r, MText("Pong"));
    EXPECT_EQ(r->cachedHandler, nullptr) << "a new name drops the cache";
    // Execute comes before Get here to show that it binds the new name by itself, with no earlier
    // Get needed.
    EXPECT_TRUE(Call_Game_EventDelegate_Execute(r));
    EXPECT_NE(Call_Game_EventDelegate_Get(r), first);
    EXPECT_EQ(RecordOf(log), "Ping Ping Pong ");

    // Non-public methods bind, and so do the methods of a base class.
    Call_Game_EventDelegate_set_methodName_String(r, MText("Hidden"));
    EXPECT_TRUE(Call_Game_EventDelegate_Execute(r));
    Log* derived = NewLog("UICallbackLogDerived");
    EXPECT_TRUE(Call_Game_EventDelegate_Execute(Named(derived, "Ping")));
    EXPECT_EQ(RecordOf(log), "Ping Ping Pong Hidden ");
    EXPECT_EQ(RecordOf(derived), "Ping ");

    // A name the class does not have fails loudly, and a method that takes arguments is not a callback.
    EXPECT_EQ(RaisedBy([&] { Call_Game_EventDelegate_Execute(Named(log, "Missing")); }),
              "ArgumentException: Could not find a method without parameters named Missing on Game.UICallbackLog");
    // Get alone raises, since the binding happens there and not in the call of the method. The
    // method with arguments gives the same message as a name that does not exist.
    EXPECT_EQ(RaisedBy([&] { Call_Game_EventDelegate_Get(Named(log, "Note")); }),
              "ArgumentException: Could not find a method without parameters named Note on Game.UICallbackLog");

    // Without a name, or without a target, nothing is bound and nothing runs.
    EXPECT_FALSE(Call_Game_EventDelegate_Execute(Named(log, "")));
    EXPECT_FALSE(Call_Game_EventDelegate_get_isValid(Named(log, "")));
    Record* empty = New_Game_EventDelegate();
    EXPECT_FALSE(Call_Game_EventDelegate_get_isValid(empty));
    EXPECT_FALSE(Call_Game_EventDelegate_Execute(empty));
    // This is the text for a record without a target. One with a target but no method to show
    // gives the class and "[delegate]" instead, as the next test checks.
    EXPECT_EQ(ManagedText(Call_Game_EventDelegate_ToString(empty)), "<null>");

    // A disabled target keeps the record valid but not enabled.
    Call_VornaEngine_Behaviour_set_enabled_Boolean(log, false);
    // The record is still bound to Hidden on the first log from above. Disabling that log is left
    // to the end because the earlier checks need it enabled.
    EXPECT_TRUE(Call_Game_EventDelegate_get_isValid(r));
    EXPECT_FALSE(Call_Game_EventDelegate_get_isEnabled(r));
}

TEST_F(UIDelegateTest, TextsHashesAndEquality)
{
    Log* log = NewLog();
    Log* other = NewLog();
    Record* r = Named(log, "Ping");
    EXPECT_EQ(ManagedText(Call_Game_EventDelegate_ToString(r)), "UICallbackLog/Ping") << "the namespace is dropped";
    EXPECT_EQ(ManagedText(Call_Game_EventDelegate_ToString(Named(log, ""))), "UICallbackLog/[delegate]");
    // The two records differ in both target and name and still share a hash. Equal objects must
    // have equal hashes, and a constant one keeps that rule, at the price of hash tables keyed by
    // records putting them all in one bucket.
    EXPECT_EQ(CallVirtual_System_Object_GetHashCode(reinterpret_cast<System_Object_t*>(r)),
              CallVirtual_System_Object_GetHashCode(reinterpret_cast<System_Object_t*>(Named(other, "Pong"))))
        << "every record has the one hash";

    // The argument is untyped so that one table can hold null, records, handlers and a string, all
    // compared with the same record on the left.
    struct Case
    {
        const char* what;
        void* argument;
        bool equal;
    };
    const Case cases[] = {
        {"null, for a valid record", nullptr, false},
        {"a record of the same target and name", Named(log, "Ping"), true},
        {"a record of another name", Named(log, "Pong"), false},
        {"a record of another target", Named(other, "Ping"), false},
        {"a handler of the same target and method", HandlerOf(log, zentu::gen::kToken_Game_UICallbackLog_Ping), true},
        {"a handler of another method", HandlerOf(log, zentu::gen::kToken_Game_UICallbackLog_Pong), false},
        {"a handler of another target", HandlerOf(other, zentu::gen::kToken_Game_UICallbackLog_Ping), false},
        {"a text", MText("UICallbackLog/Ping"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Equal(r, c.argument), c.equal) << c.what;
    // The other half of the rule is the first case of the table: a valid record does not equal
    // null.
    EXPECT_TRUE(Equal(New_Game_EventDelegate(), nullptr)) << "null equals exactly the records that are not valid";
}

TEST_F(UIDelegateTest, ListsRunOneShotEntriesOnceAndFollowChangesMadeWhileRunning)
{
    Log* log = NewLog();
    ListRef list = NewList();
    // The callbacks that change the list reach it through this field, so it has to be set before
    // they run.
    log->list = list;
    Push(list, Named(log, "Ping", true));
    Push(list, nullptr);
    Push(list, Named(log, "Pong"));
    RunList(list);
    // The first pass runs Ping, skips the null entry and runs Pong; the second finds only the null
    // and Pong. Three entries less the one-shot leave two, so the null entry is skipped but not
    // removed.
    RunList(list);
    EXPECT_EQ(RecordOf(log), "Ping Pong Pong ") << "the one-shot entry ran once";
    EXPECT_EQ(CountOf(list), 2);

    // An entry that removes itself is not removed again, and the entry moved into its place runs next;
    // one that appends makes the new entry run in the same pass.
    log->record = nullptr;
    // The list is emptied, not replaced, so that the log's field still refers to the list being
    // run.
    Call_System_Collections_Generic_List_1_Game_EventDelegate_Clear(list);
    Push(list, Named(log, "RemoveSelf", true));
    Push(list, Named(log, "Ping"));
    Push(list, Named(log, "AppendPong"));
    // The pass starts with RemoveSelf, Ping, AppendPong. RemoveSelf takes itself out and Ping
    // moves to index 0, which has to be run again as the current index. AppendPong then makes the
    // list Ping, AppendPong, Pong, and the pass reaches index 2. Removing the one-shot by index
    // after its call would have dropped Ping.
    RunList(list);
    EXPECT_EQ(RecordOf(log), "RemoveSelf Ping AppendPong Pong ");
    // An assertion, because the lines below read index 2.
    ASSERT_EQ(CountOf(list), 3);
    EXPECT_EQ(ManagedText(Call_Game_EventDelegate_get_methodName(At(list, 0))), "Ping");
    EXPECT_EQ(ManagedText(Call_Game_EventDelegate_get_methodName(At(list, 2))), "Pong");

    // A missing method stops the pass at its entry.
    log->record = nullptr;
    Call_System_Collections_Generic_List_1_Game_EventDelegate_Clear(list);
    Push(list, Named(log, "Ping"));
    Push(list, Named(log, "Missing"));
    Push(list, Named(log, "Pong"));
    // Finding the text at position 0 is a test for a prefix: only the exception's type matters
    // here, the full message being checked in the first test.
    EXPECT_EQ(RaisedBy([&] { RunList(list); }).rfind("ArgumentException", 0), 0u);
    EXPECT_EQ(RecordOf(log), "Ping ");
}

TEST_F(UIDelegateTest, AddSkipsDuplicatesAndSetRemoveAndNullListsBehave)
{
    Log* log = NewLog();
    ListRef list = NewList();
    HandlerRef ping = HandlerOf(log, zentu::gen::kToken_Game_UICallbackLog_Ping);
    // The same callback is added in three forms: a handler, a second handler object with the same
    // content, and a record. Only a comparison by target and method can refuse the last two.
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(list, ping);
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(
        list, HandlerOf(log, zentu::gen::kToken_Game_UICallbackLog_Ping));
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate(list, Named(log, "Ping"));
    EXPECT_EQ(CountOf(list), 1) << "a handler or record of the same target and method adds nothing";
    EXPECT_FALSE(At(list, 0)->bareHandler);
    EXPECT_EQ(ManagedText(Call_Game_EventDelegate_get_methodName(At(list, 0))), "Ping");

    // This record's own one-shot flag is false, so the true flag found on the stored copy can only
    // come from the argument of Add.
    Record* given = Named(log, "Pong");
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Boolean(list, given, true);
    ASSERT_EQ(CountOf(list), 2);
    EXPECT_NE(At(list, 1), given) << "a copy is stored";
    EXPECT_TRUE(At(list, 1)->fireOnce);
    EXPECT_TRUE(Call_Game_EventDelegate_IsValid_System_Collections_Generic_List_1_Game_EventDelegate(list));

    // The stored entry is a record while the argument is a handler, so removal works by equality.
    // The second call finds nothing left and answers false, and Pong has moved down to index 0.
    EXPECT_TRUE(Call_Game_EventDelegate_Remove_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(list, ping));
    EXPECT_FALSE(Call_Game_EventDelegate_Remove_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(list, ping));
    ASSERT_EQ(CountOf(list), 1);
    EXPECT_EQ(ManagedText(Call_Game_EventDelegate_get_methodName(At(list, 0))), "Pong");

    Push(list, Named(log, "Ping"));
    Push(list, Named(log, "Hidden"));
    // The list holds Pong, Ping and Hidden beforehand. Set has to drop the others even though an
    // equal entry is already there, and must not end with two.
    Call_Game_EventDelegate_Set_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(list, ping);
    ASSERT_EQ(CountOf(list), 1) << "set leaves exactly one entry";
    EXPECT_TRUE(Equal(At(list, 0), ping));

    // A null list: adding warns, the rest treat it as empty.
    LogCapture log_;
    // Both overloads of Add, for a handler and for a record, give the warning, hence the count of
    // two.
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(nullptr, ping);
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate(nullptr, Named(log, "Ping"));
    EXPECT_EQ(log_.Count("Attempting to add a callback to a list that's null"), 2);
    EXPECT_EQ(RaisedBy([&] {
                  RunList(nullptr);
                  Call_Game_EventDelegate_Set_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(nullptr, ping);
              }),
              "");
    EXPECT_FALSE(Call_Game_EventDelegate_IsValid_System_Collections_Generic_List_1_Game_EventDelegate(nullptr));
    EXPECT_FALSE(Call_Game_EventDelegate_Remove_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(nullptr, ping));
    EXPECT_EQ(RecordOf(log), "") << "nothing ran";
}

TEST_F(UIDelegateTest, ADestroyedTargetIsNeitherValidNorCalled)
{
    Log* log = NewLog();
    Record* r = Named(log, "Ping");
    // The call has to come before the destruction: it fills the cache, and without a cached
    // handler the later Execute would not show that a stale one is refused.
    ASSERT_TRUE(Call_Game_EventDelegate_Execute(r)) << "bound and cached while the target lives";
    GameObject& holder = ObjectOf(log);
    // The engine's component goes, but the managed object stays reachable through the record, so
    // its text can still be read below.
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(log));
    EXPECT_FALSE(Call_Game_EventDelegate_get_isValid(r));
    EXPECT_FALSE(Call_Game_EventDelegate_get_isEnabled(r));
    EXPECT_FALSE(Call_Game_EventDelegate_Execute(r)) << "the handler cached while it lived is not used";
    EXPECT_EQ(RecordOf(log), "Ping ");
    // Equality with null follows validity, so a record that was unequal to null while its target
    // lived becomes equal to it.
    EXPECT_TRUE(Equal(r, nullptr));
    (void)holder;
}

TEST_F(UIDelegateTest, HandlersWhoseTargetIsNoComponentAreKeptBare)
{
    // A plain managed object, not attached to a game object, so a handler on it cannot be
    // expressed as a component and a method name.
    auto* counter = New_Game_UICallbackCounter();
    HandlerRef h = Call_Game_UICallbackCounter_MakeHandler(counter);
    Record* r = New_Game_EventDelegate_Game_EventDelegate_Handler(h);
    EXPECT_TRUE(r->bareHandler);
    EXPECT_EQ(Call_Game_EventDelegate_get_target(r), nullptr);
    EXPECT_EQ(Call_Game_EventDelegate_get_methodName(r), nullptr);
    EXPECT_TRUE(Call_Game_EventDelegate_get_isValid(r));
    EXPECT_TRUE(Call_Game_EventDelegate_get_isEnabled(r));
    EXPECT_EQ(ManagedText(Call_Game_EventDelegate_ToString(r)), "[delegate]");
    EXPECT_TRUE(Call_Game_EventDelegate_Execute(r));
    EXPECT_EQ(counter->count, 1);
    // The name is read from the handler itself, which works even though the record made from it
    // reports no method name.
    EXPECT_EQ(ManagedText(Call_Game_EventDelegate_GetMethodName_Game_EventDelegate_Handler(h)), "Count");
    EXPECT_TRUE(Equal(r, h));

    // Added to a list as a record, it keeps its handler (a copy of its empty target and name would not run).
    ListRef list = NewList();
    // The count goes from 1, left by the direct call above, to 2, which proves that the entry in
    // the list reached the same counter.
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate(list, r);
    RunList(list);
    EXPECT_EQ(counter->count, 2);

    // A handler of a component is turned into its target and method name.
    Log* log = NewLog();
    Record* named = New_Game_EventDelegate_Game_EventDelegate_Handler(HandlerOf(log, zentu::gen::kToken_Game_UICallbackLog_Pong));
    EXPECT_FALSE(named->bareHandler);
    EXPECT_EQ(ManagedText(Call_Game_EventDelegate_get_methodName(named)), "Pong");
    Call_Game_EventDelegate_Clear(named);
    EXPECT_FALSE(Call_Game_EventDelegate_get_isValid(named));

    // A null handler, or one without a method, is no callback.
    EXPECT_FALSE(Call_Game_EventDelegate_IsValid_Game_EventDelegate_Handler(nullptr));
    // Unlike the validity check above, which answers false for null, asking a null handler for its
    // method name raises.
    EXPECT_EQ(RaisedBy([] { Call_Game_EventDelegate_GetMethodName_Game_EventDelegate_Handler(nullptr); }).rfind("NullReferenceException", 0),
              0u);
    // The constructor accepts a null handler and gives a record that is neither bare nor valid.
    Record* none = New_Game_EventDelegate_Game_EventDelegate_Handler(nullptr);
    EXPECT_FALSE(none->bareHandler);
    EXPECT_FALSE(Call_Game_EventDelegate_get_isValid(none));
}

} // namespace ui_delegate_tests
