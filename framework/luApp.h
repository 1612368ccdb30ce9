// An application object: receives the window's idle, draw, mouse and key
// events through the dispatch module (luApp.cpp). Escape and F1 are built in.
#ifndef LUAPP_H
#define LUAPP_H

#include "luGeo.h"

class luApp : public luGeo {
  public:
    float X, Y, W, H;

    luApp();

    void idle() override {}
    void draw() override {}
    virtual void selfStart();
    virtual void subStart();
    virtual void setFocus(bool) {}
    virtual void setParent(void*) {}
    virtual void resize(float x, float y, float w, float h);
    virtual bool pointInside(float x, float y);
    virtual void mouseMove(float, float) {}
    virtual void mouseDown(float, float, int) {}
    virtual void mouseDrag(float, float) {}
    virtual void mouseDrag(float, float, int) {}
    virtual void mouseUp(float, float, int) {}
    // Nobody points any more: the pointer has left the window, or it rests
    // where the platform put it before anyone moved it (the page's).
    virtual void pointerGone() {}
    virtual void keyDown(char key);
    virtual void specialKeyDown(int key);

    // Writes the window to the next free "screen-NNNN.ext" file.
    void screenGrab();
};

#endif
