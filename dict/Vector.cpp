/*
 * Appends pass through ensureCapacity, which moves the pointers to a larger array when the current
 * one is full, so an elementData pointer kept from before may dangle.
 */
#include "Vector.h"

Vector::Vector() {
    construct(10, 0);
}

Vector::~Vector() {
    delete[] elementData;
}

void Vector::construct(int zinitialCapacity, int zcapacityIncrement) {
    elementData = new void*[zinitialCapacity]();
    elementDataLength = zinitialCapacity;
    capacityIncrement = zcapacityIncrement;
    elementCount = 0;
}

void Vector::ensureCapacity(int minCapacity) {
    if (minCapacity <= elementDataLength) return;
    int capacity =
        capacityIncrement > 0 ? elementDataLength + capacityIncrement : elementDataLength * 2;
    // One growth step may fall short: from 10 slots, a request for 25 overrides the doubled 20.
    if (capacity < minCapacity) capacity = minCapacity;
    void** grown = new void*[capacity]();
    for (int i = 0; i < elementCount; i++)
        grown[i] = elementData[i];
    delete[] elementData;
    elementData = grown;
    elementDataLength = capacity;
}

void* Vector::elementAt(int index) const {
    // A stored null reads the same as a bad index.
    return index >= 0 && index < elementCount ? elementData[index] : nullptr;
}

void Vector::addElement(void* obj) {
    ensureCapacity(elementCount + 1);
    elementData[elementCount++] = obj;
}
