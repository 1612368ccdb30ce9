#include "Hashtable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

Hashtable::Hashtable(int initialCapacity) {
    construct(initialCapacity, 0.75f);
}

Hashtable::~Hashtable() {
    clear();
    delete[] table;
}

void Hashtable::clear() {
    // Empty buckets are passed over a block at a time, so that a large table
    // holding few entries (the loader's fuzz target empties its dictionary
    // for every input) is emptied without a visit to each bucket.
    const int blockSize = 256;
    static HashtableEntry* const emptyBlock[blockSize] = {};
    for (int i = 0; i < tableLength && count > 0;) {
        const int end = std::min(i + blockSize, tableLength);
        if (std::memcmp(table + i, emptyBlock, (end - i) * sizeof *table) == 0) {
            i = end;
            continue;
        }
        for (; i < end; i++) {
            for (HashtableEntry* e = table[i]; e;) {
                HashtableEntry* next = e->next;
                delete e;
                count--;
                e = next;
            }
            table[i] = nullptr;
        }
    }
    count = 0;
}

void Hashtable::construct(int zinitialCapacity, float zloadFactor) {
    count = 0;
    if (zinitialCapacity <= 0) zinitialCapacity = 101;
    if (zloadFactor <= 0.0f) zloadFactor = 0.75f;
    loadFactor = zloadFactor;
    table = new HashtableEntry*[zinitialCapacity]();
    tableLength = zinitialCapacity;
    threshold = static_cast<int>(zinitialCapacity * zloadFactor);
    enumEntry = nullptr;
    enumIndex = 0;
}

// The ELF (PJW) hash. Bytes count as signed 8-bit values, so 0x80..0xFF add
// their value minus 256; the top four bits of the result are always clear.
int Hashtable::hashCode(const char* key) {
    uint32_t h = 0;
    for (const char* p = key; *p; p++) {
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
        const uint32_t g = h & 0xF0000000u;
        if (g != 0) h ^= g >> 24;
        h &= ~g;
    }
    return static_cast<int>(h);
}

static int bucketOf(int hash, int tableLength) {
    return (hash & 0x7FFFFFFF) % tableLength;
}

void* Hashtable::get(const char* key) const {
    const int hash = hashCode(key);
    for (HashtableEntry* e = table[bucketOf(hash, tableLength)]; e; e = e->next) {
        if (e->hash == hash && strcmp(e->key, key) == 0) return e->value;
    }
    return nullptr;
}

void* Hashtable::put(const char* key, void* value) {
    if (!value) return nullptr;
    const int hash = hashCode(key);
    const int index = bucketOf(hash, tableLength);
    for (HashtableEntry* e = table[index]; e; e = e->next) {
        if (e->hash == hash && strcmp(e->key, key) == 0) {
            void* previous = e->value;
            e->value = value;
            return previous;
        }
    }
    if (count >= threshold) {
        rehash();
        return put(key, value);
    }
    const size_t length = strlen(key);
    HashtableEntry* entry = new HashtableEntry();
    entry->hash = hash;
    entry->key = new char[length + 1];
    memcpy(entry->key, key, length + 1);
    entry->value = value;
    entry->next = table[index];
    table[index] = entry;
    count++;
    return nullptr;
}

void Hashtable::rehash() {
    const int oldLength = tableLength;
    HashtableEntry** oldTable = table;
    const int newLength = oldLength * 2 + 1;
    HashtableEntry** newTable = new HashtableEntry*[newLength]();
    threshold = static_cast<int>(newLength * loadFactor);
    table = newTable;
    tableLength = newLength;
    // Old buckets from last to first, each chain from its head; every entry
    // moves to the front of its new bucket.
    for (int i = oldLength - 1; i >= 0; i--) {
        HashtableEntry* e = oldTable[i];
        while (e) {
            HashtableEntry* next = e->next;
            const int index = bucketOf(e->hash, newLength);
            e->next = newTable[index];
            newTable[index] = e;
            e = next;
        }
    }
    delete[] oldTable;
}
