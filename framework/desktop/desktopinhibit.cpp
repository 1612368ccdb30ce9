// Keeps a desktop's own idle timer from blanking a kiosk: the freedesktop
// screen saver interface (org.freedesktop.ScreenSaver on the session bus,
// which GNOME, KDE, xfce and xscreensaver's own helper offer) is asked to
// Inhibit, on a connection of the program's own that stays open while it
// runs. The inhibition ends with the connection, when the process ends
// (also when it is killed: the bus tells the service). What can't be asked
// is said once, at the start: no session bus, or nobody on it answering.
//
// LIMITATIONS: a service that starts after the kiosk is not asked.
// DEPENDENCIES: libdbus-1.
#include "lum.h"

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

DBusConnection* bus = nullptr; // holds the inhibition while it is open
unsigned cookie = 0;

constexpr int kAnswerMs = 5000;

// Whether there is a session bus to ask: one named in the environment, or
// the user's bus in the runtime folder. libdbus would otherwise start a bus
// of its own for the X display (autolaunch), which nobody else listens to.
bool sessionBusThere() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    struct stat socket {};
    return stat((std::string(runtime) + "/bus").c_str(), &socket) == 0 && S_ISSOCK(socket.st_mode);
}

void say(const std::string& why) {
    std::fprintf(stderr,
                 "wordsnake: the desktop's screen saver (org.freedesktop.ScreenSaver) can't be "
                 "asked to stay away: %s\n",
                 why.c_str());
}

} // namespace

bool lumInhibitDesktopSaver() {
    if (bus != nullptr) return true;
    if (!sessionBusThere()) {
        say("there is no session bus");
        return false;
    }
    DBusError error;
    dbus_error_init(&error);
    bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (bus == nullptr) {
        say(error.message != nullptr ? error.message : "the session bus does not answer");
        dbus_error_free(&error);
        return false;
    }
    // The process's end is the program's, never libdbus's.
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    DBusMessage* call =
        dbus_message_new_method_call("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                     "org.freedesktop.ScreenSaver", "Inhibit");
    const char* application = "wordsnake";
    const char* reason = "kiosk mode: a screen in a public place";
    DBusMessage* reply = nullptr;
    if (call != nullptr && dbus_message_append_args(call, DBUS_TYPE_STRING, &application,
                                                    DBUS_TYPE_STRING, &reason, DBUS_TYPE_INVALID))
        reply = dbus_connection_send_with_reply_and_block(bus, call, kAnswerMs, &error);
    if (call != nullptr) dbus_message_unref(call);
    dbus_uint32_t answer = 0;
    const bool inhibited =
        reply != nullptr &&
        dbus_message_get_args(reply, &error, DBUS_TYPE_UINT32, &answer, DBUS_TYPE_INVALID);
    if (reply != nullptr) dbus_message_unref(reply);
    if (!inhibited) {
        say(dbus_error_is_set(&error) ? error.message : "no answer");
        dbus_error_free(&error);
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        bus = nullptr;
        return false;
    }
    cookie = answer;
    return true;
}
