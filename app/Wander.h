// Trees that wander through the dictionary: with --wander (in
// installation mode) each new tree grows from a word of the last tree rather
// than from the start word again, so that a screen that runs all day never
// shows the same first ring twice in a row.
#ifndef WANDER_H
#define WANDER_H

#include <cstddef>
#include <string>
#include <vector>

class Dictionary;

class Wander {
  public:
    // Whether a word of the last tree may start the next one: its text is a
    // term of the dictionary itself (not only a shorter beginning of it), has
    // more than three letters, is one word, and is not lastStart (letter case
    // aside).
    static bool canStart(const char* text, const std::string& lastStart, Dictionary& dict);
    // A first ring of a few words is small on the screen until its first
    // division, and one of a word of many senses a thin circle of small
    // type: words whose definitions have from kFewestWords to kMostWords
    // words are picked first.
    static constexpr int kFewestWords = 6;
    static constexpr int kMostWords = 40;

    // A text picked at random among the distinct texts of the registered
    // words (helloApp::allWords up to wordPtr) that can start a tree, those
    // with a definition of kFewestWords to kMostWords words when there are
    // any;
    // lastStart when none can.
    static std::string pick(const std::string& lastStart, Dictionary& dict);
    // pick's word first (the same draw), then the others that can start, up
    // to most in all, those with a definition of kFewestWords to kMostWords
    // words first: the words to try in turn when a new tree is too small
    // for the screen. Empty when none can start.
    static std::vector<std::string> picks(const std::string& lastStart, Dictionary& dict,
                                          size_t most);
};

#endif
