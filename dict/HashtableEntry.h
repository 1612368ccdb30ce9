// One entry of a Hashtable chain: a key copy, the caller's value, the key's
// hash code and the next entry of the same bucket. The entry owns its key
// copy; the value and the next entry are not its own.
#ifndef HASHTABLEENTRY_H
#define HASHTABLEENTRY_H

#include "Object.h"

class HashtableEntry final : public Object {
  public:
    char* key = nullptr; // owned copy, NUL included
    void* value = nullptr;
    int hash = -1;
    HashtableEntry* next = nullptr;

    HashtableEntry() = default;
    HashtableEntry(const HashtableEntry&) = delete;
    HashtableEntry& operator=(const HashtableEntry&) = delete;
    ~HashtableEntry() { delete[] key; }
};

#endif
