// wordsnake: opens the framework, creates the application and hands it control.
#include "helloApp.h"
#include "lum.h"

#include <cstdlib>

int main(int, char**) {
    lumOpen();
    // The frame probe for tests; the settings (--frame-file) take this over.
    if (!lumFrameProbe(std::getenv("WORDSNAKE_FRAME_FILE"))) return 1;
    helloApp* app = new helloApp();
    app->selfStart();
    return 0;
}
