// Whether the tree's next step needs a definition that its dictionary has
// not received yet (a dictionary that arrives in parts: the web page's).
// Such a step waits, the picture holding as a video does while it buffers,
// rather than dividing from a definition that would change once the rest
// arrives: a slow line delays the tree but never changes it. A dictionary
// that came whole (the desktop's) never makes a step wait.
#ifndef TREEWAIT_H
#define TREEWAIT_H

#include <cstddef>
#include <vector>

class Dictionary;

class TreeWait {
  public:
    // The text of a word that divides at the next draw and whose definition
    // has not arrived, or null.
    static const char* missing(Dictionary& dict);
    // The texts of the words in their death phase (each divides within 21
    // frames) whose definitions have not arrived, at most `most`: what the
    // tree will wait for next, unless it comes first.
    static std::vector<const char*> dividingSoon(Dictionary& dict, size_t most);
};

#endif
