// The term-to-definition store. lookup() never fails: it tries ever shorter
// beginnings of the term and answers an empty text when none is known.
#ifndef DICTIONARY_H
#define DICTIONARY_H

#include "Hashtable.h"

class Dictionary {
  public:
    char* tempTerm;          // 255-byte work buffer of lookup
    Hashtable* mDefinitions; // term -> address of a 4-byte offset into mDefBuffer
    char* mDefBuffer;        // all definition texts, 9,200,000 bytes

    Dictionary();
    char* lookup(const char* term);

  private:
    void load(const char* dictFile);
    void chopChar(char* str);
};

#endif
