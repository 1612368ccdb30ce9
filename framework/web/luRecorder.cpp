// Films on the web page: not available. The desktop pipes its frames to an
// ffmpeg process, which a page cannot start; the page's script keeps `v`
// from the program, so that no film is ever asked for.
//
// LIMITATIONS: no films at all.
// DEPENDENCIES: none.
#include "luRecorder.h"

luRecorder::luRecorder()
    : mName(), mLog(), mFollowsWindow(true), mNext(0), mWidth(0), mHeight(0), mChild(-1), mPipe(-1),
      mFrames(0), mMainMs(0), mWaitMs(0), mCpuMs(0), mEncoderCpuMs(0), mClosing(false),
      mFailed(false), mWriter(nullptr) {}

luRecorder::~luRecorder() = default;

bool luRecorder::start() {
    return false;
}

bool luRecorder::start(const char*, int, int, int, int) {
    return false;
}

void luRecorder::frame() {}

void luRecorder::frameFrom(const std::function<void(unsigned char*)>&) {}

void luRecorder::stop() {}

void luRecorder::stopAll() {}
