#!/usr/bin/python3
"""The freedesktop screen saver interface on a session bus of the tests' own,
as a desktop offers it (org.freedesktop.ScreenSaver at
/org/freedesktop/ScreenSaver): Inhibit(application, reason) gives a cookie,
UnInhibit(cookie) ends it, and an inhibition ends with its caller's
connection, as the desktops' own services end it. Each change is a line of
LOG: "inhibit APPLICATION REASON", "uninhibit APPLICATION", "released
APPLICATION" (its caller left the bus), then "inhibitors N".

    screensaver_service.py LOG     (with DBUS_SESSION_BUS_ADDRESS set)
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.ScreenSaver"


class ScreenSaver(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/ScreenSaver")
        self.log = log
        self.cookies = {}  # cookie: (application, caller)
        self.next = 1
        bus.add_signal_receiver(self.owner_changed, "NameOwnerChanged",
                                "org.freedesktop.DBus", "org.freedesktop.DBus")

    def say(self, line):
        with open(self.log, "a") as out:
            out.write(line + "\n")
            out.write("inhibitors %d\n" % len(self.cookies))

    @dbus.service.method(NAME, in_signature="ss", out_signature="u", sender_keyword="sender")
    def Inhibit(self, application, reason, sender=None):
        cookie = self.next
        self.next += 1
        self.cookies[cookie] = (str(application), sender)
        self.say("inhibit %s %s" % (application, reason))
        return cookie

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def UnInhibit(self, cookie):
        application, _ = self.cookies.pop(int(cookie), ("?", None))
        self.say("uninhibit %s" % application)

    def owner_changed(self, name, old, new):
        if new or not name.startswith(":"):
            return
        for cookie, (application, sender) in list(self.cookies.items()):
            if sender == name:
                del self.cookies[cookie]
                self.say("released %s" % application)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    service = ScreenSaver(bus, sys.argv[1])
    # The name is held as long as its object lives.
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    with open(sys.argv[1], "a") as out:
        out.write("ready\n")
    GLib.MainLoop().run()
    del service, name


main()
