// The term-to-definition store. lookup() never fails: it tries ever shorter
// beginnings of the term and answers an empty text when none is known.
#ifndef DICTIONARY_H
#define DICTIONARY_H

#include "Hashtable.h"

#include <cstddef>
#include <string>

class Dictionary {
  public:
    // Size of tempTerm; longer terms are looked up by their first 254 bytes.
    static const size_t kTempTermSize = 255;
    // Size of mDefBuffer: the loaded definitions plus zeros, so that every
    // definition ends inside the buffer.
    static const size_t kDefBufferSize = 9200000;

    char* tempTerm;          // 255-byte work buffer of lookup
    Hashtable* mDefinitions; // term -> address of a 4-byte offset into mDefBuffer
    char* mDefBuffer;        // all definition texts, 9,200,000 bytes

    // Loads "index.def" and "data.def" from the working directory (or the
    // data folder). When either cannot be opened or read the dictionary is
    // empty and loadError() says why.
    Dictionary();
    // Why the files could not be loaded, as lines for standard error; empty
    // when they were.
    const std::string& loadError() const { return mLoadError; }
    // The definition of the longest known beginning of term (lower-cased A to
    // Z), or an empty text. The result lives as long as the program.
    char* lookup(const char* term);
    // The beginning of term (lower-cased A to Z) whose definition lookup
    // answers: term itself when it is known, a shorter beginning when only
    // that is, empty when none is.
    std::string termFound(const char* term);
    // The value that table holds under the longest known beginning of term
    // (its first 254 bytes, lower-cased A to Z), or null; work is a buffer of
    // kTempTermSize bytes. This is how lookup resolves a word; the dictionary
    // builder resolves words the same way to find what the program reaches.
    // foundLength, if given, receives the length of the beginning found.
    static void* longestBeginning(const Hashtable& table, const char* term, char* work,
                                  size_t* foundLength = nullptr);

  private:
    std::string mLoadError;

    void load(const char* dictFile);
    static void chopChar(char* str);
};

#endif
