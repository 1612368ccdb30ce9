// The display's refresh: XRandR's rate of the screen's current mode, and the
// swap interval of GLX's swap-control extensions (EXT, MESA or SGI, the
// first that the GL here has).
//
// DEPENDENCIES: Xlib, XRandR, GLX.
#include "refresh.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>

namespace {

// In hertz. It also stands in when the display can't be opened, so lumRefreshRate returns at least
// 1 and startRefresh can divide by it.
constexpr double kUnknownRate = 60;

// Whether the space-separated list of extensions holds name.
bool listed(const char* extensions, const char* name) {
    if (extensions == nullptr) return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at != nullptr;
         at = std::strstr(at + length, name)) {
        // Only a whole word counts: in "GLX_EXT_swap_control_tear" the shorter name is followed by
        // '_', so the search goes on behind it. Testing for the start first keeps at[-1] inside
        // the string.
        const bool starts = at == extensions || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

template <typename Function> Function glxFunction(const char* name) {
    // A non-null pointer does not prove support, so callers look in the extension list first.
    return reinterpret_cast<Function>(glXGetProcAddress(reinterpret_cast<const GLubyte*>(name)));
}

} // namespace

double lumRefreshRate() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return kUnknownRate;
    double rate = 0;
    int events = 0, errors = 0;
    if (XRRQueryExtension(display, &events, &errors)) {
        XRRScreenConfiguration* config = XRRGetScreenInfo(display, DefaultRootWindow(display));
        if (config != nullptr) {
            // Whole hertz: 60 gives startRefresh a period of 16666666 ns.
            rate = XRRConfigCurrentRate(config);
            XRRFreeScreenConfigInfo(config);
        }
    }
    XCloseDisplay(display);
    return rate >= 1 ? rate : kUnknownRate;
}

bool lumSyncSwapsToRefresh() {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    // Without a current GL context there is nothing to set, and the main loop paces by sleeping.
    if (display == nullptr || drawable == 0) return false;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (listed(extensions, "GLX_EXT_swap_control")) {
        using SwapInterval = void (*)(Display*, GLXDrawable, int);
        if (auto set = glxFunction<SwapInterval>("glXSwapIntervalEXT")) {
            set(display, drawable, 1);
            // The EXT call returns nothing, so true means only that the request was made;
            // judgeSwapTrial measures the effect.
            return true;
        }
    }
    if (listed(extensions, "GLX_MESA_swap_control")) {
        using SwapInterval = int (*)(unsigned);
        // Zero means success. A refusal ends the search here; only a missing function falls
        // through to SGI.
        if (auto set = glxFunction<SwapInterval>("glXSwapIntervalMESA")) return set(1) == 0;
    }
    if (listed(extensions, "GLX_SGI_swap_control")) {
        using SwapInterval = int (*)(int);
        if (auto set = glxFunction<SwapInterval>("glXSwapIntervalSGI")) return set(1) == 0;
    }
    return false;
}
