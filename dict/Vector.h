// A growable array of untyped element pointers. Elements are appended and
// read back by position; the vector never owns them.
#ifndef VECTOR_H
#define VECTOR_H

#include "Object.h"

class Vector final : public Object {
  public:
    void** elementData;
    int elementDataLength;
    int elementCount;
    int capacityIncrement; // 0 or less: double when growing

    Vector();
    // Frees the array of pointers, never the elements.
    ~Vector();
    Vector(const Vector&) = delete;
    Vector& operator=(const Vector&) = delete;
    void ensureCapacity(int minCapacity);
    int size() const { return elementCount; }
    // The element at index, or null for an index outside 0..size()-1.
    void* elementAt(int index) const;
    void addElement(void* obj);

  protected:
    void construct(int zinitialCapacity, int zcapacityIncrement);
};

#endif
