// Films the window: each frame handed to it is read back from the back buffer
// and goes, top row first, through a pipe to an ffmpeg child process, which
// encodes it as H.264 (yuv420p, +faststart) into the next free
// "screen-NNNN.mp4" of the working directory at 25 frames a second. ffmpeg's
// own messages go to "screen-NNNN.mp4.log" beside the film, which is removed
// when the film closes cleanly and nothing was written to it.
//
// The main thread only reads the pixels into one of a few frame buffers; a
// writer thread, which lives only as long as a recording, feeds them to
// ffmpeg. The main thread waits only when every buffer is still queued, so
// no frame is ever dropped: the film holds every frame drawn while recording.
#ifndef LURECORDER_H
#define LURECORDER_H

#include <sys/types.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class luRecorder {
  public:
    static constexpr int framesPerSecond = 25;
    static constexpr int bufferCount = 3; // a film of the window's

    luRecorder();
    // Ends its film, if one runs, and leaves the recorders that the end of
    // the process closes.
    ~luRecorder();
    luRecorder(const luRecorder&) = delete;
    luRecorder& operator=(const luRecorder&) = delete;

    bool recording() const { return mChild > 0; }
    // Starts a film of the window at its current size (lumWindowWidth x
    // lumWindowHeight). When that can't be done it writes one line on
    // standard error ("can't record: ffmpeg not found", ...) and returns false.
    bool start();
    // Starts a film of width x height pixels at rate frames a second into the
    // next free "PREFIX-NNNN.mp4", whose frames are read from the bound
    // framebuffer or handed over whole (frameFrom; a film rendered off
    // screen): it keeps its size whatever the window does. It holds buffers
    // frames at most at once (one is written while the next is drawn).
    bool start(const char* prefix, int width, int height, int rate, int buffers = bufferCount);
    // Adds the frame just drawn (the back buffer, before the swap; for a film
    // of its own size, the bound framebuffer). When the window has changed
    // size a film of the window ends first; when ffmpeg has ended or failed,
    // the recording stops with one line on standard error.
    void frame();
    // Adds a frame that fill writes into pixels: width x height RGB pixels,
    // rows packed, the bottom row first (as GL reads them back); for a frame
    // read back in parts.
    void frameFrom(const std::function<void(unsigned char* pixels)>& fill);
    // Ends the film: ffmpeg gets the end of its input and is waited for, so
    // the file is complete when this returns. Prints "NAME: N frames" on
    // standard output. Does nothing when not recording.
    void stop();

    const char* fileName() const { return mName; }
    long frameCount() const { return mFrames; }
    // Main-thread milliseconds spent in frame() since the recording began:
    // all of it, the part spent waiting for a free buffer, and the main
    // thread's processor time.
    double mainMillis() const { return mMainMs; }
    double waitMillis() const { return mWaitMs; }
    double cpuMillis() const { return mCpuMs; }
    // Processor time that ffmpeg used for the last film, known once it ended.
    double encoderCpuMillis() const { return mEncoderCpuMs; }

    // Ends every recording still open; run at process exit, so that a film
    // is closed whichever way the program ends.
    static void stopAll();

    // When the last film ended by itself (ffmpeg failed, the disk full),
    // "NAME ended by itself after N frames: REASON", until forgetEnd; empty
    // when the last film was ended by a stop, or none ran.
    const std::string& endedAlone() const { return mEndedAlone; }
    void forgetEnd() { mEndedAlone.clear(); }

  private:
    void writerLoop();
    bool writeFrame(const unsigned char* pixels);
    // Ends the recording; failed is true when the writer or ffmpeg failed,
    // alone when nobody asked for the end (ffmpeg failed by itself).
    void finish(bool failed, bool alone = false);

    bool begin(const char* prefix, int width, int height, int rate, int buffers);

    char mName[40];
    char mLog[48];
    bool mFollowsWindow; // a film of the window, which ends when it resizes
    int mNext;           // the number to try first for the next film
    int mWidth, mHeight;
    pid_t mChild; // ffmpeg, or -1
    int mPipe;    // write end of ffmpeg's standard input
    long mFrames;
    double mMainMs, mWaitMs, mCpuMs, mEncoderCpuMs;

    // Shared with the writer thread, under mLock.
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<unsigned char*> mBuffers;
    std::deque<int> mQueued, mFree; // indices into mBuffers
    bool mClosing;
    bool mFailed;
    std::thread* mWriter;
    std::string mEndedAlone;
};

#endif
