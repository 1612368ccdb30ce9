// The web page's screen grabs: the canvas as a PNG file that the browser
// downloads, "screen-NNNN.png", numbered from 0 in each visit of the page.
// Browsers show PNG; the desktop's TIFF they do not.
//
// LIMITATIONS: the whole canvas only (the grab rectangle and format settings
// are not used); the numbering cannot see the files already downloaded.
// DEPENDENCIES: a canvas whose WebGL context keeps its drawing buffer
// (preserveDrawingBuffer, set by the page's script), HTMLCanvasElement.toBlob.
#include "luApp.h"
#include "lum.h"

#include <emscripten.h>

#include <cstdio>

namespace {

EM_JS(void, downloadCanvas, (const char* name), {
    const file = UTF8ToString(name);
    Module.canvas.toBlob(
        function(blob) {
            if (!blob) {
                console.error(file + ": the canvas could not be saved");
                return;
            }
            const link = document.createElement('a');
            link.href = URL.createObjectURL(blob);
            link.download = file;
            document.body.appendChild(link);
            link.click();
            link.remove();
            out(file + ': saved');
            setTimeout(
                function() { URL.revokeObjectURL(link.href); }, 10000);
        },
        'image/png');
});

} // namespace

void lumScreenGrab(const char* name) {
    downloadCanvas(name);
}

void luApp::screenGrab() {
    if (apGrabCount < 0) apGrabCount = 0;
    char name[64];
    std::snprintf(name, sizeof name, "screen-%04d.png", apGrabCount++);
    lumScreenGrab(name);
}

// The page keeps no files: its posters are a download of their own.
bool lumPostersToFiles() {
    return false;
}
