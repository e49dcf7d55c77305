// ufhost's output writer against a signal that interrupts its write: a
// stop signal is caught without SA_RESTART, so that a waiting read returns,
// and the write it lands in must be made again, not fail the run with the
// output converted so far lost.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "tools/ufhost/encoding/block_writer.h"
#include "tools/ufhost/messages/run_error.h"
#endif

namespace ombrel::ufhost {
namespace {

#if !defined(_WIN32)
std::atomic<int> signalsCaught{0};
extern "C" void CountSignal(int /*signal*/) { signalsCaught.fetch_add(1); }

// The number of the system call that thread `tid` of this process waits in,
// or -1 when it is in none.
long WaitingIn(pid_t tid) {
    std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;
    file >> number;
    return file ? number : -1;
}
#endif

TEST(BlockWriter, WritesOnThroughASignalThatInterruptsItsWrite) {
#if defined(_WIN32)
    GTEST_SKIP() << "no signal interrupts a write on Windows";
#else
    // A handler as ufhost installs its own: no SA_RESTART.
    struct sigaction action {};
    struct sigaction before {};
    action.sa_handler = CountSignal;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The pipe is full before the writer starts, so that its first write
    // waits having taken nothing: a signal then makes it fail with EINTR,
    // never return a part.
    const int flags = fcntl(ends[1], F_GETFL);
    ASSERT_EQ(fcntl(ends[1], F_SETFL, flags | O_NONBLOCK), 0);
    std::string expected;
    const std::string filler(4096, 'f');
    for (;;) {
        const ssize_t wrote = write(ends[1], filler.data(), filler.size());
        if (wrote < 0) break;
        expected.append(filler, 0, static_cast<std::size_t>(wrote));
    }
    ASSERT_EQ(errno, EAGAIN);
    ASSERT_EQ(fcntl(ends[1], F_SETFL, flags), 0);

    std::string payload;
    for (int i = 0; payload.size() < (300U << 10); ++i) payload += "2040-01-" + std::to_string(i % 28 + 1) + "\n";
    expected += payload;

    std::atomic<pid_t> writerTid{0};
    std::string failure;
    std::thread writer([&] {
        writerTid = static_cast<pid_t>(syscall(SYS_gettid));
        std::FILE* const stream = fdopen(ends[1], "wb");
        try {
            BlockWriter out(stream, false, "the pipe");
            out.Put(payload);
            out.Flush();
        } catch (const RunError& error) {
            failure = error.what();
        }
        static_cast<void>(std::fclose(stream));
    });
    // Polled until the writer waits in its write, then interrupted there.
    while (writerTid == 0 || WaitingIn(writerTid) != SYS_write) std::this_thread::yield();
    ASSERT_EQ(pthread_kill(writer.native_handle(), SIGUSR1), 0);
    while (signalsCaught == 0) std::this_thread::yield();

    std::string got;
    char block[65536];
    for (;;) {
        const ssize_t read = ::read(ends[0], block, sizeof block);
        if (read <= 0) break;
        got.append(block, static_cast<std::size_t>(read));
    }
    writer.join();
    close(ends[0]);
    ASSERT_EQ(sigaction(SIGUSR1, &before, nullptr), 0);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(signalsCaught, 1);
    EXPECT_TRUE(got == expected) << "got " << got.size() << " bytes of " << expected.size();
#endif
}

}  // namespace
}  // namespace ombrel::ufhost
