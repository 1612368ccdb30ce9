// The word the tree grows from: its definition is the first ring, and it
// never divides itself. "Definition" unless the settings name another word
// (--start).
#ifndef STARTWORD_H
#define STARTWORD_H

#include <cstddef>
#include <string>

class Dictionary;

class StartWord {
  public:
    static const char* const kDefault; // "Definition"
    // Longest word accepted, in bytes: the longest term a dictionary stores.
    static const size_t kMaxBytes = 97;

    // Whether word can start the tree: valid UTF-8, not empty, at most
    // kMaxBytes, without spaces or control characters (one word, as a ring
    // shows it), and beyond ASCII made of letters, marks and digits of any
    // script ("café", "日本", "Ωμέγα"), not of emoji or other symbols. Its
    // ASCII characters are those of any word of the dictionaries
    // ("adder's-tongue", "caf'e").
    static bool acceptable(const char* word);
    // When dict does not know word itself, says once on standard output
    // which term's definition the first ring shows instead:
    // `start word "zzzqqq": showing "z"`, or `showing "Empty"` with a note
    // when no beginning of it is known.
    static void tellShownTerm(const std::string& word, Dictionary& dict);
};

#endif
