// Root class of the containers: one virtual operation, an identity test.
#ifndef OBJECT_H
#define OBJECT_H

class Object {
  public:
    Object() {}
    ~Object() {}
    // True exactly when o is this very object.
    virtual bool equals(Object* o);
};

#endif
