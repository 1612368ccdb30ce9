// The window's film: read-back on the main thread, a writer thread that feeds
// ffmpeg through a pipe, and ffmpeg started without a shell.
#include "luRecorder.h"

#include "lum.h"

#include <GL/gl.h>
#include <fcntl.h>
#include <csignal>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

namespace {

// Every recorder made; they live until the process ends.
std::vector<luRecorder*>& allRecorders() {
    static std::vector<luRecorder*>* recorders = new std::vector<luRecorder*>();
    return *recorders;
}

double clockMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

double nowMs() {
    return clockMs(CLOCK_MONOTONIC);
}

// Whether ffmpeg stopped on a full disk: its messages say so in the system's
// own words, or, when the log itself found no room, the film's file system
// has next to nothing left.
bool diskFull(const char* log) {
    struct statvfs disk {};
    if (statvfs(".", &disk) == 0 &&
        static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize) < 65536)
        return true;
    FILE* file = std::fopen(log, "r");
    if (!file) return false;
    char line[512];
    bool full = false;
    while (!full && std::fgets(line, sizeof line, file))
        full = std::strstr(line, std::strerror(ENOSPC)) != nullptr;
    std::fclose(file);
    return full;
}

// Whether name is a whole MP4 file: its top-level boxes (a 32-bit size and a
// type each; a size of 1: a 64-bit size follows; 0: to the end) fill it
// exactly, and one of them is the index, "moov", without which no player can
// read the pictures. A film cut short (ffmpeg killed, a full disk) lacks it.
bool wholeFilm(const char* name) {
    FILE* file = std::fopen(name, "rb");
    if (!file) return false;
    bool index = false, whole = false;
    unsigned char head[16];
    for (long long at = 0;;) {
        if (std::fseek(file, static_cast<long>(at), SEEK_SET) != 0) break;
        const size_t got = std::fread(head, 1, 8, file);
        if (got == 0) {
            whole = at > 0;
            break;
        }
        if (got < 8) break;
        unsigned long long size = 0;
        for (int i = 0; i < 4; i++)
            size = size << 8 | head[i];
        if (size == 1) {
            if (std::fread(head + 8, 1, 8, file) < 8) break;
            size = 0;
            for (int i = 8; i < 16; i++)
                size = size << 8 | head[i];
        }
        if (std::memcmp(head + 4, "moov", 4) == 0) index = true;
        if (size == 0) { // to the end of the file
            whole = true;
            break;
        }
        if (size < 8) break;
        at += static_cast<long long>(size);
        if (std::fseek(file, 0, SEEK_END) != 0 || std::ftell(file) < at) break;
    }
    std::fclose(file);
    return whole && index;
}

void removeIfEmpty(const char* name) {
    FILE* file = std::fopen(name, "r");
    if (!file) return;
    const bool empty = std::fgetc(file) == EOF;
    std::fclose(file);
    if (empty) std::remove(name);
}

} // namespace

luRecorder::luRecorder()
    : mName(), mLog(), mFollowsWindow(true), mNext(0), mWidth(0), mHeight(0), mChild(-1), mPipe(-1),
      mFrames(0), mMainMs(0), mWaitMs(0), mCpuMs(0), mEncoderCpuMs(0), mClosing(false),
      mFailed(false), mWriter(nullptr) {
    allRecorders().push_back(this);
}

luRecorder::~luRecorder() {
    stop();
    auto& recorders = allRecorders();
    recorders.erase(std::remove(recorders.begin(), recorders.end(), this), recorders.end());
}

void luRecorder::stopAll() {
    for (luRecorder* recorder : allRecorders())
        recorder->stop();
}

bool luRecorder::start() {
    if (recording()) return true;
    if (lumWindowWidth <= 0 || lumWindowHeight <= 0) {
        std::fprintf(stderr, "can't record: the window has no size yet\n");
        return false;
    }
    mFollowsWindow = true;
    return begin("screen", lumWindowWidth, lumWindowHeight, framesPerSecond, bufferCount);
}

bool luRecorder::start(const char* prefix, int width, int height, int rate, int buffers) {
    if (recording()) return true;
    mFollowsWindow = false;
    return begin(prefix, width, height, rate, buffers < 1 ? 1 : buffers);
}

bool luRecorder::begin(const char* prefix, int width, int height, int rate, int buffers) {
    if (!lumEnterOutputFolder()) return false;
    // The next free name, taken by creating the file: an existing film is
    // never overwritten. ffmpeg then writes over the empty file made here.
    int fd;
    for (;; mNext++) {
        std::snprintf(mName, sizeof mName, "%s-%04d.mp4", prefix, mNext);
        fd = open(mName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST || mNext >= 9999) break;
    }
    if (fd < 0) {
        std::fprintf(stderr, "can't record: can't create %s (%s)\n", mName, std::strerror(errno));
        return false;
    }
    close(fd);
    mNext++;
    std::snprintf(mLog, sizeof mLog, "%s.log", mName);

    // A film's frame buffers, for as long as it lasts.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    for (int i = 0; i < buffers; i++) {
        unsigned char* buffer = new (std::nothrow) unsigned char[bytes];
        if (!buffer) break;
        mBuffers.push_back(buffer);
    }
    if (mBuffers.size() != static_cast<size_t>(buffers)) {
        for (unsigned char* buffer : mBuffers)
            delete[] buffer;
        mBuffers.clear();
        std::remove(mName);
        std::fprintf(stderr, "can't record: can't allocate %zu bytes\n", bytes * buffers);
        return false;
    }

    // A write to a pipe whose reader has gone fails with EPIPE instead of
    // ending the program; ffmpeg itself gets the default action back.
    std::signal(SIGPIPE, SIG_IGN);
    static bool closeAtExit = false;
    if (!closeAtExit) closeAtExit = std::atexit(stopAll) == 0;

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        std::fprintf(stderr, "can't record: no pipe (%s)\n", std::strerror(errno));
        finish(true);
        return false;
    }
    // A larger pipe lets a whole frame through with fewer wake-ups; a
    // smaller one works as well.
    fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);

    char size[32], frames[16];
    std::snprintf(size, sizeof size, "%dx%d", width, height);
    std::snprintf(frames, sizeof frames, "%d", rate);
    std::vector<const char*> args = {"ffmpeg",        "-hide_banner", "-nostdin",    "-nostats",
                                     "-loglevel",     "error",        "-f",          "rawvideo",
                                     "-pixel_format", "rgb24",        "-video_size", size,
                                     "-framerate",    frames,         "-i",          "pipe:0"};
    // yuv420p halves the colour resolution both ways: an odd width or height
    // grows by one.
    if (width % 2 || height % 2) args.insert(args.end(), {"-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2"});
    // A film of the window is encoded as fast as it is drawn; a rendered film
    // has the time for a finer encoding, near what it was drawn as.
    if (mFollowsWindow)
        args.insert(args.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-crf", "18"});
    else
        args.insert(args.end(), {"-c:v", "libx264", "-preset", "medium", "-crf", "10"});
    args.insert(args.end(),
                {"-pix_fmt", "yuv420p", "-movflags", "+faststart", "-y", mName, nullptr});

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, mLog, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t child = -1;
    const int error = posix_spawnp(&child, "ffmpeg", &actions, &attributes,
                                   const_cast<char* const*>(args.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(fds[0]);
    if (error != 0) {
        close(fds[1]);
        std::remove(mLog);
        finish(true);
        if (error == ENOENT)
            std::fprintf(stderr, "can't record: ffmpeg not found\n");
        else
            std::fprintf(stderr, "can't record: can't start ffmpeg (%s)\n", std::strerror(error));
        return false;
    }

    mChild = child;
    mPipe = fds[1];
    mWidth = width;
    mHeight = height;
    mFrames = 0;
    mMainMs = mWaitMs = mCpuMs = mEncoderCpuMs = 0;
    mClosing = mFailed = false;
    mEndedAlone.clear();
    mQueued.clear();
    mFree.clear();
    for (int i = 0; i < buffers; i++)
        mFree.push_back(i);
    mWriter = new std::thread(&luRecorder::writerLoop, this);
    std::printf("%s: recording\n", mName);
    std::fflush(stdout);
    return true;
}

void luRecorder::frame() {
    if (!recording()) return;
    if (mFollowsWindow && (lumWindowWidth != mWidth || lumWindowHeight != mHeight)) {
        stop(); // a film keeps one size
        return;
    }
    frameFrom([this](unsigned char* pixels) { lumReadPixels(0, 0, mWidth, mHeight, pixels); });
}

void luRecorder::frameFrom(const std::function<void(unsigned char* pixels)>& fill) {
    if (!recording()) return;
    // The picture is finished first, as the swap would finish it, so that the
    // time below is the film's own.
    glFinish();
    const double start = nowMs(), startCpu = clockMs(CLOCK_THREAD_CPUTIME_ID);
    int index;
    {
        std::unique_lock<std::mutex> lock(mLock);
        if (mFree.empty() && !mFailed) {
            mChanged.wait(lock, [this] { return !mFree.empty() || mFailed; });
            mWaitMs += nowMs() - start;
        }
        if (mFailed) {
            lock.unlock();
            finish(true, true);
            return;
        }
        index = mFree.front();
        mFree.pop_front();
    }

    fill(mBuffers[index]);

    {
        std::lock_guard<std::mutex> lock(mLock);
        mQueued.push_back(index);
    }
    mChanged.notify_all();
    mFrames++;
    mMainMs += nowMs() - start;
    mCpuMs += clockMs(CLOCK_THREAD_CPUTIME_ID) - startCpu;
}

void luRecorder::stop() {
    if (recording()) finish(false);
}

void luRecorder::writerLoop() {
    for (;;) {
        int index;
        {
            std::unique_lock<std::mutex> lock(mLock);
            mChanged.wait(lock, [this] { return !mQueued.empty() || mClosing; });
            if (mQueued.empty()) return; // closing, and every frame written
            index = mQueued.front();
        }
        const bool written = writeFrame(mBuffers[index]);
        {
            std::lock_guard<std::mutex> lock(mLock);
            mQueued.pop_front();
            mFree.push_back(index);
            if (!written) {
                mFailed = true;
                while (!mQueued.empty()) {
                    mFree.push_back(mQueued.front());
                    mQueued.pop_front();
                }
            }
        }
        mChanged.notify_all();
        if (!written) return;
    }
}

// The rows as read back run bottom to top; the film wants the top row first,
// so they go out in reverse order, a batch of rows to each system call.
bool luRecorder::writeFrame(const unsigned char* pixels) {
    const size_t rowBytes = static_cast<size_t>(mWidth) * 3;
    iovec rows[64];
    for (int next = mHeight - 1; next >= 0;) {
        int count = 0;
        for (; count < 64 && next - count >= 0; count++) {
            rows[count].iov_base = const_cast<unsigned char*>(pixels) + (next - count) * rowBytes;
            rows[count].iov_len = rowBytes;
        }
        next -= count;
        iovec* left = rows;
        while (count > 0) {
            ssize_t written = writev(mPipe, left, count);
            if (written < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            while (count > 0 && static_cast<size_t>(written) >= left->iov_len) {
                written -= static_cast<ssize_t>(left->iov_len);
                left++;
                count--;
            }
            if (count > 0) {
                left->iov_base = static_cast<unsigned char*>(left->iov_base) + written;
                left->iov_len -= static_cast<size_t>(written);
            }
        }
    }
    return true;
}

void luRecorder::finish(bool failed, bool alone) {
    if (mWriter) {
        {
            std::lock_guard<std::mutex> lock(mLock);
            mClosing = true;
        }
        mChanged.notify_all();
        mWriter->join();
        delete mWriter;
        mWriter = nullptr;
        failed = failed || mFailed;
    }
    if (mPipe >= 0) close(mPipe); // ffmpeg sees the end of its input and writes the file
    mPipe = -1;
    int status = 0;
    bool exited = true;
    if (mChild > 0) {
        rusage usage{};
        while (wait4(mChild, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        mEncoderCpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                        (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
        exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    const pid_t child = mChild;
    mChild = -1;
    for (unsigned char* buffer : mBuffers)
        delete[] buffer;
    mBuffers.clear();
    mQueued.clear();
    mFree.clear();
    if (child <= 0) {
        std::remove(mName); // ffmpeg never ran: the name is free again
        mNext--;
        return;
    }

    if (!failed && exited) {
        removeIfEmpty(mLog);
        std::printf("%s: %ld frames\n", mName, mFrames);
        std::fflush(stdout);
        mEndedAlone.clear();
        return;
    }
    char how[64];
    if (WIFSIGNALED(status))
        std::snprintf(how, sizeof how, "killed by signal %d", WTERMSIG(status));
    else
        std::snprintf(how, sizeof how, "exit status %d", WEXITSTATUS(status));
    char where[80] = "";
    removeIfEmpty(mLog);
    if (access(mLog, F_OK) == 0) std::snprintf(where, sizeof where, "; see %s", mLog);
    // Whether the disk is full is seen before anything is removed. What
    // ffmpeg could finish is kept; a film it could not close (no index: no
    // player reads it) is removed rather than left to pass for one.
    char reason[120];
    if (diskFull(mLog))
        std::snprintf(reason, sizeof reason, "%s", std::strerror(ENOSPC));
    else
        std::snprintf(reason, sizeof reason, "ffmpeg ended early (%s)", how);
    const bool kept = wholeFilm(mName);
    if (!kept) std::remove(mName);
    char line[400];
    std::snprintf(line, sizeof line, "recording %s stopped after %ld frames: %s; %s%s", mName,
                  mFrames, reason,
                  kept ? "what it holds is kept" : "the unfinished film is removed", where);
    std::fprintf(stderr, "%s\n", line);
    mEndedAlone = alone ? std::string(mName) + " ended by itself after " + std::to_string(mFrames) +
                              " frames: " + reason
                        : "";
}
