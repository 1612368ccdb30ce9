// Films on the web page: not available. The desktop pipes its frames to an
// ffmpeg process, which a page cannot start; the page says so once, on the
// browser's console, when `v` asks for a film.
//
// LIMITATIONS: no films at all.
// DEPENDENCIES: none.
#include "luRecorder.h"

#include <cstdio>

luRecorder::luRecorder()
    : mName(), mLog(), mNext(0), mWidth(0), mHeight(0), mChild(-1), mPipe(-1), mFrames(0),
      mMainMs(0), mWaitMs(0), mCpuMs(0), mEncoderCpuMs(0), mClosing(false), mFailed(false),
      mWriter(nullptr) {}

bool luRecorder::start() {
    static bool told = false;
    if (!told) std::fprintf(stderr, "can't record: films are not available on the web page\n");
    told = true;
    return false;
}

void luRecorder::frame() {}

void luRecorder::stop() {}

void luRecorder::stopAll() {}
