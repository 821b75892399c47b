// Runs a command with its output discarded and prints "wall_ms cpu_ms
// peak_kib system_ms faults" of the run: wall-clock time, user and system
// time of the process and its threads, its peak resident size, the system
// time alone and its page faults, to the microsecond (GNU time's figures
// come in steps of 10 ms, too coarse for a book that takes 80). On a
// virtual machine a page fault costs tens of microseconds, so faults make
// most of the system time. Exits with the command's status.
//
//   measure COMMAND [ARGUMENT...]

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace {

double milliseconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: measure COMMAND [ARGUMENT...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("measure: fork");
        return 1;
    }
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::execvp(argv[1], argv + 1);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) < 0) {
        std::perror("measure: wait");
        return 1;
    }
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    std::printf("%.1f %.1f %ld %.1f %ld\n", wall.count(),
                milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime), usage.ru_maxrss,
                milliseconds(usage.ru_stime), usage.ru_minflt + usage.ru_majflt);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 1;
}
