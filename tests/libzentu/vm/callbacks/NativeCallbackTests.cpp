// Native-to-managed delegate wrappers: a delegate over a method marked MonoPInvokeCallback marshals to a
// plain function that native code calls (on the calling thread or one the runtime has never seen),
// strings arrive as UTF-8, an exception stays on the managed side, a managed method hands a delegate to
// native code that calls it back, and an event's handlers run when native code raises it.
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/PlatformInvoke.h"
#include "libzentu/vm/Thread.h"
#include "tests/libzentu/vm/StartedRuntime.h"
#include "tests/support/FreshProcess.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

using IntFunction = int32_t (*)(int32_t);
using TextFunction = void (*)(const char*);

class NativeCallbackTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { zentu::test::StartRuntimeOnFixture(); }
};

// A delegate of the class over the static method, as managed code makes one (new D(Method)).
template <typename D>
D* DelegateOver(int32_t delegateType, uint32_t methodToken)
{
    const ZentuMethod* method = ZentuMethodFromToken(methodToken);
    auto* d = reinterpret_cast<D*>(ZentuObjectNew(ZentuTypeFromIndex(delegateType)));
    ZentuDelegateInit(d, nullptr, method->methodPointer, method);
    return d;
}

Fixture_NativeIntCallback_t* IntCallback(uint32_t methodToken)
{
    return DelegateOver<Fixture_NativeIntCallback_t>(kType_Fixture_NativeIntCallback, methodToken);
}

std::string Text(ManagedString* s) { return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : "<null>"; }
std::string Message(ManagedObject* exception) { return Text(reinterpret_cast<ZentuException*>(exception)->message); }

std::pair<std::string, std::string> Raised(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const ZentuExceptionWrapper& e)
    {
        return {ZentuExceptionGetClassName(e.ex), Message(e.ex)};
    }
    return {};
}

ZentuMethod g_Handler;
uint32_t g_Unhandled = 0;
int g_UnhandledCount = 0;
void Handler(ManagedObject*, System_UnhandledExceptionEventArgs_t* args, const ZentuMethod*)
{
    g_Unhandled = ZentuGcHandleNew(args->m_ExceptionObject, false);
    ++g_UnhandledCount;
}

} // namespace

// Each marked method has its own wrapper; the same method gives the same function every time, whichever
// delegate holds it, and a method without the mark cannot be marshalled.
TEST_F(NativeCallbackTest, MarkedMethodsMarshalToTheirOwnWrappers)
{
    auto accumulate = ZentuPlatformInvokeMarshalDelegate(IntCallback(kToken_Fixture_NativeCallbacks_Accumulate_Int32));
    auto again = ZentuPlatformInvokeMarshalDelegate(IntCallback(kToken_Fixture_NativeCallbacks_Accumulate_Int32));
    auto checked = ZentuPlatformInvokeMarshalDelegate(IntCallback(kToken_Fixture_NativeCallbacks_Checked_Int32));
    ASSERT_NE(accumulate, nullptr);
    EXPECT_EQ(accumulate, again);
    EXPECT_NE(accumulate, checked);
    EXPECT_NE(accumulate, ZentuMethodFromToken(kToken_Fixture_NativeCallbacks_Accumulate_Int32)->methodPointer)
        << "native code gets the wrapper, not the managed body";
    EXPECT_EQ(
        Raised([] { ZentuPlatformInvokeMarshalDelegate(IntCallback(kToken_Fixture_NativeCallbacks_Unmarked_Int32)); }),
        std::make_pair(std::string("NotSupportedException"),
                       std::string("To marshal a manged method, please add an attribute named "
                                   "'MonoPInvokeCallback' to the method definition.")));
}

// Native code calls the function with plain values: the class constructor runs first (the total starts
// at 1000), strings arrive as UTF-8 text, and a thread the runtime never saw is attached for the call and
// stays attached until it exits. Threads that follow it (the system gives them its identifier again) call
// in the same way.
TEST_F(NativeCallbackTest, NativeCodeCallsTheManagedMethodOnAnyThread)
{
    // The class constructor runs once per process.
    if (!InFreshProcess())
        return;
    auto accumulate = reinterpret_cast<IntFunction>(
        ZentuPlatformInvokeMarshalDelegate(IntCallback(kToken_Fixture_NativeCallbacks_Accumulate_Int32)));
    EXPECT_EQ(accumulate(5), 1005);
    EXPECT_EQ(accumulate(-2), 1003);

    auto remember =
        reinterpret_cast<TextFunction>(ZentuPlatformInvokeMarshalDelegate(DelegateOver<Fixture_NativeTextCallback_t>(
            kType_Fixture_NativeTextCallback, kToken_Fixture_NativeCallbacks_Remember_String)));
    remember("gr\xc3\xbc\xc3\x9f dich \xe2\x82\xac");
    EXPECT_EQ(Text(Statics_Fixture_NativeCallbacks()->s_LastText), "gr\xc3\xbc\xc3\x9f dich \xe2\x82\xac");
    remember(nullptr);
    EXPECT_EQ(Statics_Fixture_NativeCallbacks()->s_LastText, nullptr);

    const int32_t attachedBefore = ZentuThreadGetAttachedCount();
    int32_t total = 1003;
    for (int round = 0; round < 3; ++round)
    {
        int32_t answer = 0;
        int32_t again = 0;
        bool wasAttached = true;
        bool attachedAfter = false;
        int32_t attachedDuring = 0;
        std::thread native(
            [&]
            {
                wasAttached = ZentuThreadCurrent() != nullptr;
                answer = accumulate(10);
                attachedAfter = ZentuThreadCurrent() != nullptr;
                attachedDuring = ZentuThreadGetAttachedCount();
                // Allocates on the managed side again, after the attach.
                ManagedObject* box = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_NativeIntCallback));
                again = box != nullptr ? accumulate(1) : -1;
            });
        native.join();
        total += 11;
        EXPECT_FALSE(wasAttached) << round;
        EXPECT_EQ(answer, total - 1) << round;
        EXPECT_EQ(again, total) << round;
        EXPECT_TRUE(attachedAfter) << round;
        EXPECT_EQ(attachedDuring, attachedBefore + 1) << round;
        EXPECT_EQ(ZentuThreadGetAttachedCount(), attachedBefore) << "detached when it exited; round " << round;
    }
}

// A managed exception does not unwind into the native caller: the caller gets 0 and the exception goes to
// the domain's unhandled-exception handlers; the next call works as before.
TEST_F(NativeCallbackTest, AnExceptionStaysOnTheManagedSide)
{
    g_UnhandledCount = 0;
    ZentuDomain* domain = ZentuDomainGet();
    ASSERT_NE(domain->domain, nullptr);
    auto* handler = reinterpret_cast<System_UnhandledExceptionEventHandler_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_UnhandledExceptionEventHandler)));
    System_UnhandledExceptionEventHandler_ctor_Object_IntPtr(handler, nullptr,
                                                             zentu::test::DelegateTarget(g_Handler, Handler), nullptr);
    reinterpret_cast<System_AppDomain_t*>(domain->domain)->UnhandledException = handler;

    auto checked = reinterpret_cast<IntFunction>(
        ZentuPlatformInvokeMarshalDelegate(IntCallback(kToken_Fixture_NativeCallbacks_Checked_Int32)));
    int32_t answer = -1;
    EXPECT_NO_THROW(answer = checked(-4));
    EXPECT_EQ(answer, 0);
    ASSERT_EQ(g_UnhandledCount, 1);
    ManagedObject* exception = ZentuGcHandleGetTarget(g_Unhandled);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(exception), "InvalidOperationException");
    EXPECT_EQ(Message(exception), "negative");
    EXPECT_EQ(checked(4), 12);
    EXPECT_EQ(g_UnhandledCount, 1);
    ZentuGcHandleFree(g_Unhandled);
    reinterpret_cast<System_AppDomain_t*>(domain->domain)->UnhandledException = nullptr;
}

// Managed code marshals a delegate and hands it to native code, which calls it back once per value; a
// null delegate marshals to null, an unmarked one raises before native code sees anything.
TEST_F(NativeCallbackTest, ManagedCodeHandsADelegateToNativeCodeThatCallsItBack)
{
    const int32_t before = Statics_Fixture_NativeCallbacks()->s_Total;
    // Totals after each of 1, 2, 3, 4 are added: before+1, before+3, before+6, before+10.
    EXPECT_EQ(Call_Fixture_NativeCallbacks_RelayThroughNative_Fixture_NativeIntCallback_Int32(
                  IntCallback(kToken_Fixture_NativeCallbacks_Accumulate_Int32), 4),
              4 * before + 20);
    EXPECT_EQ(Statics_Fixture_NativeCallbacks()->s_Total, before + 10);
    EXPECT_EQ(Call_Fixture_NativeCallbacks_RelayThroughNative_Fixture_NativeIntCallback_Int32(
                  IntCallback(kToken_Fixture_NativeCallbacks_Checked_Int32), 3),
              18);
    EXPECT_EQ(ZentuPlatformInvokeMarshalDelegate(nullptr), nullptr);
    EXPECT_EQ(Raised(
                  []
                  {
                      Call_Fixture_NativeCallbacks_RelayThroughNative_Fixture_NativeIntCallback_Int32(
                          IntCallback(kToken_Fixture_NativeCallbacks_Unmarked_Int32), 3);
                  })
                  .first,
              "NotSupportedException");
}

// An event across the boundary: handlers added and removed in managed code, raised from native code
// through the marked RaiseTicked, each handler seeing the value once per raise.
TEST_F(NativeCallbackTest, NativeCodeRaisesAManagedEvent)
{
    auto raise = reinterpret_cast<IntFunction>(
        ZentuPlatformInvokeMarshalDelegate(IntCallback(kToken_Fixture_NativeCallbacks_RaiseTicked_Int32)));
    EXPECT_EQ(raise(3), 0) << "no handlers yet";

    Fixture_Ticker_t* single = New_Fixture_Ticker_Int32(2);
    Fixture_Ticker_t* triple = New_Fixture_Ticker_Int32(3);
    auto handlerOf = [](Fixture_Ticker_t* ticker)
    {
        const ZentuMethod* onTick = ZentuMethodFromToken(kToken_Fixture_Ticker_OnTick_Int32);
        auto* d = reinterpret_cast<Fixture_NativeIntCallback_t*>(
            ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_NativeIntCallback)));
        ZentuDelegateInit(d, ticker, onTick->methodPointer, onTick);
        return d;
    };
    Fixture_NativeIntCallback_t* first = handlerOf(single);
    Fixture_NativeIntCallback_t* second = handlerOf(triple);
    Call_Fixture_NativeCallbacks_add_Ticked_Fixture_NativeIntCallback(first);
    Call_Fixture_NativeCallbacks_add_Ticked_Fixture_NativeIntCallback(second);
    EXPECT_EQ(raise(5), 15) << "the last handler's answer";
    EXPECT_EQ(single->m_Seen, 5);
    EXPECT_EQ(triple->m_Seen, 5);

    Call_Fixture_NativeCallbacks_remove_Ticked_Fixture_NativeIntCallback(second);
    EXPECT_EQ(raise(7), 14);
    EXPECT_EQ(single->m_Seen, 12);
    EXPECT_EQ(triple->m_Seen, 5);
    Call_Fixture_NativeCallbacks_remove_Ticked_Fixture_NativeIntCallback(first);
    EXPECT_EQ(raise(1), 0);
    EXPECT_EQ(single->m_Seen, 12);
}
