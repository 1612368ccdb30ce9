// Anything that can be idled and drawn.
#ifndef LUGEO_H
#define LUGEO_H

class luGeo {
  public:
    virtual void idle() {}
    virtual void draw() {}
    virtual void message(const char* text);
};

#endif
