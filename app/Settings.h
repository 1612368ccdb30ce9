// Every setting of a run, in one value: filled once by main from the command
// line, with the WORDSNAKE_* environment variables as fallbacks (an option
// wins over its variable), each value checked here and nowhere else. The
// modules get what they need from it; none reads the environment itself.
//
// With no option and no variable every setting has the program's plain
// behaviour: the tree grows from "Definition" in the working directory,
// full screen, with a seed from the clock, and is kept for good once grown.
#ifndef SETTINGS_H
#define SETTINGS_H

#include "TextLook.h"

#include <cstdio>
#include <functional>
#include <string>

struct Settings {
    std::string startWord = "Definition";
    double regrowMinutes = 0; // 0: the grown tree stays
    bool wander = false;
    TextLook::Look textLook = TextLook::Plain;
    bool kiosk = false;
    bool kioskReading = false; // in kiosk mode, reading and growing the words still work
    bool reading = false;      // a resting pointer reads a word, a double click grows it
    bool hasArea = false;      // a part of the screen: area is x, y, width, height
    int area[4] = {0, 0, 0, 0};
    int monitor = -1;     // -1: none chosen
    int posterScale = 0;  // 0: the default, checked against the screen later
    bool hasSeed = false; // else the clock seeds the random numbers
    unsigned seed = 0;
    std::string dataDir;        // empty: the working directory
    std::string frameFile;      // the frame probe's file; empty: none
    bool frameWords = false;    // the probe also lists the words drawn
    bool frameMiddle = false;   // and where the tree's middle shows
    std::string output;         // grabs, posters, films go there; empty: here
    long lastFrame = 0;         // the page's picture stands still after it; 0 never
    bool displayMotion = false; // drawn at the display's rate, between the steps
    bool stats = false;         // print the frame figures at exit
    double filmSeconds = 0;     // a film of so many seconds is rendered; 0: none
    int filmSize[2] = {0, 0};   // its width and height; 0: the screen's
    int filmRate = 25;          // its frames a second
    // An xscreensaver hack: drawn into another program's window, the root
    // window (--root) or the window windowId (--window-id,
    // XSCREENSAVER_WINDOW), rather than into a window of its own; the
    // installation mode's regrowth and wander are on unless set.
    bool root = false;
    unsigned long windowId = 0; // 0: none given
    bool saverWindow() const { return root || windowId != 0; }

    // Where a value came from, for messages: "--poster-scale" or
    // "WORDSNAKE_POSTER"; empty for the default.
    std::string posterScaleSource;
    std::string areaSource; // "--geometry" or "WORDSNAKE_GEOMETRY"

    // What parse decided: run with the settings, or end at once with status
    // (0 after --help or --version, 2 for a usage error, 1 for a bad
    // variable) having written what it had to say.
    struct Outcome {
        bool run;
        int status;
    };
    // Reads the environment through a function, so that tests need not set
    // the process's own.
    using Environment = std::function<const char*(const char* name)>;

    // Fills settings from argv and env. Writes --help and --version to out,
    // mistakes to err (one line; a usage error adds a line that points at
    // --help).
    static Outcome parse(int argc, char** argv, const Environment& env, Settings& settings,
                         FILE* out, FILE* err);
    // The process's own environment.
    static const char* processEnvironment(const char* name);
    // The text of --help.
    static std::string usage();
    // "wordsnake VERSION".
    static std::string version();
};

#endif
