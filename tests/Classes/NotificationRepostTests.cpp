// Platform notifications re-posted for plug-ins, the open-URL dictionary, and the console hook.
#include <cstdio>
#include <unistd.h>

#include "Classes/PlayerEntryPoints.h"
#include "ShellTestSupport.h"

using Reposting = ShellTest;

namespace
{
// What one observer has recorded. The observer is keyed by the address of this struct and writes
// into it through a reference, so a Seen must stay alive and in place for as long as posts can
// reach it.
struct Seen
{
    int count = 0;
    // Kept only to be compared with the controller's address; it is not dereferenced.
    const void* object = nullptr;
    std::any userInfo;
};

// Registers under the address of seen, so two records watching at once cannot be mistaken for each
// other.
void Observe(const char* name, Seen& seen)
{
    HostNotificationCenter::Default().AddObserver(&seen, name,
                                                  [&seen](const HostNotification& n)
                                                  {
                                                      // The count adds up while object and userInfo hold
                                                      // the last post, so a notification posted twice
                                                      // shows as a count of 2 rather than passing
                                                      // unnoticed.
                                                      ++seen.count;
                                                      seen.object = n.object;
                                                      seen.userInfo = n.userInfo;
                                                  });
}
}

TEST_F(Reposting, EachCallbackPostsItsNameWithTheControllerAsObject)
{
    StartApplication();
    Seen local, remote, token, failure, url;
    Observe("kVornaDidReceiveLocalNotification", local);
    Observe("kVornaDidReceiveRemoteNotification", remote);
    Observe("kVornaDidRegisterForRemoteNotificationsWithDeviceToken", token);
    Observe("kVornaDidFailToRegisterForRemoteNotificationsWithError", failure);
    Observe("kVornaOnOpenURL", url);

    m_Controller->DidReceiveLocalNotification(*m_App, HostLocalNotification{"remember", "", "", 2, {}});
    m_Controller->DidReceiveRemoteNotification(*m_App, HostDictionary{{"aps", "{}"}});
    // The capture covers just the two registration callbacks, whose log lines are checked at the
    // end of the test.
    testing::internal::CaptureStderr();
    m_Controller->DidRegisterForRemoteNotificationsWithDeviceToken(*m_App, {0xde, 0xad, 0xbe, 0xef});
    m_Controller->DidFailToRegisterForRemoteNotificationsWithError(*m_App, "no network");
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string source = "com.example.app";
    // The annotation is null here, which is why the dictionary compared below has two keys and not
    // three.
    EXPECT_TRUE(m_Controller->OpenURL(*m_App, "vorna://open", &source, nullptr));

    // Each record listens to one name, so a count of exactly 1 shows both that the callback posted
    // its own name and that no other callback posted it as well.
    for (Seen* seen : {&local, &remote, &token, &failure, &url})
    {
        EXPECT_EQ(seen->count, 1);
        EXPECT_EQ(seen->object, m_Controller.get());
    }
    // These casts also fix the type of each payload: std::any_cast throws std::bad_any_cast on a
    // mismatch, so the token has to travel as std::vector<uint8_t> and the error as std::string.
    EXPECT_EQ(std::any_cast<HostLocalNotification>(local.userInfo).alertBody, "remember");
    EXPECT_EQ(std::any_cast<HostDictionary>(remote.userInfo).count("aps"), 1u);
    EXPECT_EQ(std::any_cast<std::vector<uint8_t>>(token.userInfo).size(), 4u);
    EXPECT_EQ(std::any_cast<std::string>(failure.userInfo), "no network");
    EXPECT_EQ(std::any_cast<HostDictionary>(url.userInfo),
              (HostDictionary{{"url", "vorna://open"}, {"sourceApplication", "com.example.app"}}));
    // The two notifications and the two registration results also reach the engine, in the order
    // of the calls; opening the URL adds no entry.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"RecordLocalNotification(remember)", "RecordRemoteNotification(1)",
                                                 "RecordDeviceToken(4)", "RecordRegistrationError(no network)"}));

    // The token is never written to the log, in any spelling.
    EXPECT_NE(log.find("didRegisterForRemoteNotificationsWithDeviceToken: <4 bytes>"), std::string::npos) << log;
    // The halves of the token are searched separately, so a grouped spelling such as "dead beef"
    // is caught too. The last entry is the first two bytes written raw.
    for (const char* spelling : {"dead", "DEAD", "beef", "BEEF", "\xde\xad"})
        EXPECT_EQ(log.find(spelling), std::string::npos) << spelling;
    EXPECT_NE(log.find("didFailToRegisterForRemoteNotificationsWithError: no network"), std::string::npos);
}

TEST_F(Reposting, OpenURLDictionaryHoldsOnlyPresentValues)
{
    const std::string url = "vorna://x", source = "src", annotation = "note";
    // A null pointer leaves its key out; it does not give a key with an empty value.
    EXPECT_EQ(MakeOpenURLDictionary(&url, nullptr, nullptr), (HostDictionary{{"url", "vorna://x"}}));
    EXPECT_EQ(MakeOpenURLDictionary(&url, &source, &annotation),
              (HostDictionary{{"url", "vorna://x"}, {"sourceApplication", "src"}, {"annotation", "note"}}));
    // A gap in the middle does not affect the value after it.
    EXPECT_EQ(MakeOpenURLDictionary(&url, nullptr, &annotation),
              (HostDictionary{{"url", "vorna://x"}, {"annotation", "note"}}));
}

TEST_F(Reposting, OpenURLFromTheBackEndPostsOnlyTheURL)
{
    StartApplication();
    Seen url;
    Observe("kVornaOnOpenURL", url);
    // The URL contains a colon of its own, yet it arrives whole: only the text up to the first
    // colon names the step.
    Run("openurl:vorna://deep/link");
    // Stops here when nothing was posted, since the cast below would throw on an empty std::any.
    ASSERT_EQ(url.count, 1);
    EXPECT_EQ(std::any_cast<HostDictionary>(url.userInfo), (HostDictionary{{"url", "vorna://deep/link"}}));
}

TEST_F(Reposting, ConsoleGoesToTheSystemLogOnlyWhenStdoutIsNotSeekable)
{
    // The hook is shared by the whole process, so the one in place is kept and put back on the
    // last line.
    const ConsoleOutputHook previous = GetConsoleOutputHook();
    SetConsoleOutputHook(nullptr);
    FILE* file = tmpfile();
    ASSERT_NE(file, nullptr);
    ShellSetUpConsoleHook(file);
    EXPECT_EQ(GetConsoleOutputHook(), nullptr) << "a seekable stdout keeps the output to itself";
    // The set-up has written a newline to the stream. C requires a reposition between writing and
    // reading the same stream, and the seek also goes back to that first byte.
    fseek(file, 0, SEEK_SET);
    EXPECT_EQ(fgetc(file), '\n');
    fclose(file);

    int fds[2];
    // A pipe cannot be seeked, which makes this the opposite case to the temporary file. The read
    // end stays open until the stream is closed, because a flush into a pipe without a reader
    // raises SIGPIPE.
    ASSERT_EQ(pipe(fds), 0);
    FILE* pipeEnd = fdopen(fds[1], "w");
    ShellSetUpConsoleHook(pipeEnd);
    EXPECT_EQ(GetConsoleOutputHook(), &ShellLogToSystemLog);
    fclose(pipeEnd);
    close(fds[0]);

    // The two captures go to separate places, so the line is expected once in each. The next test
    // joins the two streams and expects a single copy.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    LogToConsole("hello %d\n", 5);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "hello 5\n") << "the hook answers true: standard output still gets it";
    EXPECT_EQ(err, "hello 5\n");
    SetConsoleOutputHook(previous);
}

TEST_F(Reposting, ConsoleShownOnceWhereStderrIsStdout)
{
    // Standard output and standard error on one pipe, as on a terminal or `2>&1 | less`.
    const ConsoleOutputHook previous = GetConsoleOutputHook();
    SetConsoleOutputHook(&ShellLogToSystemLog);
    // Text still buffered from earlier output would otherwise be written into the pipe and be
    // counted as part of the result.
    fflush(stdout);
    fflush(stderr);
    // Duplicates of the real descriptors, needed to undo the redirection below.
    const int savedOut = dup(STDOUT_FILENO), savedError = dup(STDERR_FILENO);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    LogToConsole("hello %d\n", 7);
    // Must come before the descriptors are restored, or the buffered line would go to the real
    // standard output and the pipe would stay empty.
    fflush(stdout);
    fflush(stderr);
    dup2(savedOut, STDOUT_FILENO);
    dup2(savedError, STDERR_FILENO);
    close(savedOut);
    close(savedError);
    // The last write end still open, as restoring descriptors 1 and 2 closed the other two. While
    // one remains, the read loop below would wait for more and never see the end of the pipe.
    close(fds[1]);
    std::string both;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        both.append(buffer, size_t(n));
    close(fds[0]);
    SetConsoleOutputHook(previous);
    // If the hook wrote its own copy as well, this would read "hello 7\nhello 7\n".
    EXPECT_EQ(both, "hello 7\n");
}
