// The other spellings the dictionary's lookup tries for a word with letters
// beyond ASCII that it does not hold as it stands: the word in lower case
// beyond A to Z too ("CAFÉ" -> "café"), then with its accents folded to
// ASCII ("café" -> "cafe", "naïve" -> "naive", "Æsop" -> "aesop"). A word of
// plain ASCII has no other spelling, so its lookup stays as it always was.
#ifndef ACCENTFOLD_H
#define ACCENTFOLD_H

#include <string>
#include <vector>

class AccentFold {
  public:
    // term with every upper-case letter lower-cased (A to Z and the cased
    // letters of Latin, Greek and Cyrillic); bytes that are not UTF-8 stay.
    static std::string lowerCase(const char* term);
    // term lower-cased, its Latin letters with accents and ligatures folded
    // to ASCII and its combining accents dropped; bytes that are not UTF-8
    // stay.
    static std::string folded(const char* term);
    // The spellings to try, in order, after term (already lower-cased A to
    // Z) as it stands: its lower case and its folded form, each only when it
    // differs from those before it. Empty for a term of plain ASCII.
    static std::vector<std::string> alternatives(const char* term);
};

#endif
