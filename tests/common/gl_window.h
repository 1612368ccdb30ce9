// Shared by the tests that need a real window: the window "lum" is created
// full screen (1024x768 under the test Xvfb) by the common main, with a
// RecordingApp registered for it. Idle is not registered: tests drive events.
#ifndef GL_WINDOW_H
#define GL_WINDOW_H

#include "luApp.h"

#include <unistd.h>

#include <string>
#include <vector>

// An application that writes down every call it receives.
class RecordingApp : public luApp {
  public:
    std::vector<std::string> calls;
    int idles = 0, draws = 0;

    void idle() override { idles++; }
    void draw() override { draws++; }
    void mouseMove(float x, float y) override { note("move", x, y, -1); }
    void mouseDown(float x, float y, int b) override { note("down", x, y, b); }
    void mouseDrag(float x, float y) override { note("drag2", x, y, -1); }
    void mouseDrag(float x, float y, int b) override { note("drag3", x, y, b); }
    void mouseUp(float x, float y, int b) override { note("up", x, y, b); }
    void keyDown(char key) override {
        calls.push_back("key " + std::to_string(static_cast<int>(key)));
        luApp::keyDown(key);
    }

  private:
    void note(const char* what, float x, float y, int b) {
        std::string s = std::string(what) + " " + std::to_string(static_cast<int>(x)) + " " +
                        std::to_string(static_cast<int>(y));
        if (b >= 0) s += " " + std::to_string(b);
        calls.push_back(s);
    }
};

extern RecordingApp* testApp;

// Runs GLUT's event loop for a number of rounds.
void pumpEvents(int rounds);
// Pumps events until the window has the given size and has reported it
// through the reshape callback; false on time-out.
bool waitForWindowSize(int width, int height, int maxRounds);

#endif
