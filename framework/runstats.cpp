// Figures of a run for anyone (--stats): the frames drawn and the steps the
// tree took, and the time since the first frame, on the monotonic clock. The
// main loops count; main prints them as the program ends.
#include "lum.h"

#include <chrono>

namespace {

long frames = 0;
long steps = 0;
std::chrono::steady_clock::time_point firstFrame;

} // namespace

void lumCountFrame() {
    if (frames++ == 0) firstFrame = std::chrono::steady_clock::now();
}

void lumCountStep() {
    steps++;
}

lumRunFigures lumRunStats() {
    lumRunFigures figures;
    figures.frames = frames;
    figures.steps = steps;
    if (frames > 0)
        figures.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - firstFrame).count();
    return figures;
}
