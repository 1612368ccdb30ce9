// Keeps xscreensaver from blanking a kiosk, its documented way for programs
// that must not be blanked (video players): `xscreensaver-command
// -deactivate`, which counts as a moment of the user's activity, run again
// and again (every kHoldSeconds, less than the shortest timeout xscreensaver
// offers, a minute), on a thread of its own so that the frames never wait
// for it. What can't be asked is said once, at the start: no
// xscreensaver-command, or no xscreensaver that answers (it is asked again
// all the same, as it may start later).
//
// LIMITATIONS: an xscreensaver already blanking when the kiosk starts is
// ended by the first call; a saver that locks the screen asks for its
// password as ever.
// DEPENDENCIES: POSIX posix_spawnp and waitpid; xscreensaver-command on
// PATH (package xscreensaver).
#include "lum.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

extern char** environ;

namespace {

constexpr int kHoldSeconds = 20;
constexpr int kNotFound = 127;

bool holding = false;

// Runs xscreensaver-command -deactivate with nothing in or out; its exit
// status, kNotFound when it can't be run.
int deactivate() {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    for (int fd = 0; fd <= 2; fd++)
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    static char command[] = "xscreensaver-command";
    static char option[] = "-deactivate";
    char* argv[] = {command, option, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, command, &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return kNotFound;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

void hold() {
    const int first = deactivate();
    if (first == kNotFound) {
        std::fprintf(stderr, "wordsnake: xscreensaver can't be asked to stay away: "
                             "xscreensaver-command is not installed\n");
        return;
    }
    if (first != 0)
        std::fprintf(stderr,
                     "wordsnake: xscreensaver did not answer xscreensaver-command -deactivate (it "
                     "does not run?); it is asked again every %d s\n",
                     kHoldSeconds);
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(kHoldSeconds));
        deactivate();
    }
}

} // namespace

void lumHoldXScreenSaver() {
    if (holding) return;
    holding = true;
    std::thread(hold).detach();
}
