// A chained hash table from NUL-terminated text keys to untyped pointers.
// Entries are never removed one by one; the table grows by rehashing at its
// threshold. It owns its buckets, its entries and their key copies, and frees
// them when it goes; the values stay their callers'.
#ifndef HASHTABLE_H
#define HASHTABLE_H

#include "HashtableEntry.h"
#include "Object.h"

class Hashtable final : public Object {
  public:
    HashtableEntry** table;
    HashtableEntry* enumEntry;
    int count;
    int tableLength;
    int enumIndex;
    int threshold;
    float loadFactor;

    explicit Hashtable(int initialCapacity);
    ~Hashtable();
    Hashtable(const Hashtable&) = delete;
    Hashtable& operator=(const Hashtable&) = delete;
    void* get(const char* key) const;
    // Stores value under key; returns the value replaced, or null.
    void* put(const char* key, void* value);
    void rehash();
    static int hashCode(const char* key);
    // Frees every entry: the table is empty, with the buckets it had.
    void clear();

  private:
    void construct(int zinitialCapacity, float zloadFactor);
};

#endif
