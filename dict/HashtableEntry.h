// One entry of a Hashtable chain: a key copy, the caller's value, the key's
// hash code and the next entry of the same bucket.
#ifndef HASHTABLEENTRY_H
#define HASHTABLEENTRY_H

#include "Object.h"

class HashtableEntry : public Object {
  public:
    char* key = nullptr; // owned copy, NUL included
    void* value = nullptr;
    int hash = -1;
    HashtableEntry* next = nullptr;
};

#endif
