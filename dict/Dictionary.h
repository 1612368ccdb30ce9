// The term-to-definition store. lookup() never fails: it tries ever shorter
// beginnings of the term and answers an empty text when none is known. The
// dictionary owns its work buffer, its definitions, its term table and the
// offsets the table points to, and frees them all when it goes.
#ifndef DICTIONARY_H
#define DICTIONARY_H

#include "Hashtable.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_set>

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
    size_t mFilled = 0;      // bytes of mDefBuffer that hold definitions

    // Loads "index.def" and "data.def" from the working directory (or the
    // data folder). When either cannot be opened or read the dictionary is
    // empty and loadError() says why.
    Dictionary();
    // Why the files could not be loaded, as lines for standard error; empty
    // when they were.
    const std::string& loadError() const { return mLoadError; }
    ~Dictionary();
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;
    // Stores term with the offset of its definition in mDefBuffer; a term
    // stored again takes the later offset.
    void define(const char* term, uint32_t offset);
    // Forgets every term, as before loading; the definitions' bytes stay in
    // mDefBuffer until a load writes over them.
    void clear();
    // The definition of the longest known beginning of term (lower-cased A to
    // Z; a word beyond ASCII also in its other spellings, see
    // longestBeginning), or an empty text. The result lives as long as the program.
    char* lookup(const char* term);
    // The term whose definition lookup answers: term itself (lower-cased A
    // to Z) when it is known, its lower case or its accents folded when only
    // that is ("cafe" for "café"), a shorter beginning when only that is,
    // empty when none is.
    std::string termFound(const char* term);
    // The value that table holds under the longest known beginning of term
    // (its first 254 bytes, lower-cased A to Z), or null; work is a buffer of
    // kTempTermSize bytes. This is how lookup resolves a word; the dictionary
    // builder resolves words the same way to find what the program reaches.
    // At each length a word with letters beyond ASCII is tried as it stands,
    // then in its other spellings (AccentFold), before it is shortened.
    // foundLength, if given, receives the length of the beginning found;
    // foundTerm the term found (the beginning, or its other spelling).
    static void* longestBeginning(const Hashtable& table, const char* term, char* work,
                                  size_t* foundLength = nullptr, std::string* foundTerm = nullptr);

    // ---- A dictionary that arrives in parts (the web page streams it). ----
    // From now on the dictionary holds only part of its terms until
    // completed(): arrived() answers from what has come.
    void expectMore();
    // Merges a part: a 4-byte little-endian length n, then n bytes of index
    // records and the definitions they point to (as the two dictionary files
    // hold them; see DictPart). Returns false, merging nothing, when the
    // part is not sound (cut short, garbage, another file) or its
    // definitions do not fit.
    bool merge(const char* part, size_t length);
    // Word's lookup finds what it will find in the whole dictionary.
    void settle(const char* word);
    // Every part has arrived.
    void completed();
    bool complete() const { return mComplete; }
    // Whether lookup(word) answers as it will in the whole dictionary: always
    // in a dictionary that came whole; else when word (lower-cased, as
    // lookup folds it) is a term that has arrived or a word settled.
    bool arrived(const char* word);

  private:
    bool mComplete = true;
    std::unordered_set<std::string> mSettled;
    // The offsets that mDefinitions points to; a deque keeps each in place
    // as more are added.
    std::deque<uint32_t> mOffsets;
    std::string mLoadError;

    void load(const char* dictFile);
    static void chopChar(char* str);
};

#endif
