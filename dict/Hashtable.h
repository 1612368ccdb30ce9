// A chained hash table from NUL-terminated text keys to untyped pointers.
// Entries are never removed; the table grows by rehashing at its threshold.
#ifndef HASHTABLE_H
#define HASHTABLE_H

#include "HashtableEntry.h"
#include "Object.h"

class Hashtable : public Object {
  public:
    HashtableEntry** table;
    HashtableEntry* enumEntry;
    int count;
    int tableLength;
    int enumIndex;
    int threshold;
    float loadFactor;

    explicit Hashtable(int initialCapacity);
    void* get(const char* key) const;
    // Stores value under key; returns the value replaced, or null.
    void* put(const char* key, void* value);
    void rehash();
    static int hashCode(const char* key);

  private:
    void construct(int zinitialCapacity, float zloadFactor);
};

#endif
