// A headword of GCIDE's dictd index in the letters it stands for. The index
// writes a headword with its accent codes flattened: "['e]" as "'e"
// ("Caf'e"), "[AE]" as "AE" ("AEneid"), and the other codes as their letter
// alone ("["e]" as "e": "Aerial", "[^e]" as "e": "Mel'ee"). The entry itself
// writes the headword with the codes in brackets, in its head line
// ("\Ca`f['e]"\") or, for a word run in at its end, between braces
// ("{d['e]*class['e]"}"); the spelling there whose flattened form is the
// headword gives its letters ("Café", "Æneid", "Aërial", "Mêlée"). A headword
// whose entry holds no such spelling keeps its own: its apostrophes are real
// ("Adder's-tongue", "o'clock", "thymidine-5'-phosphate").
#ifndef DICTDHEADWORD_H
#define DICTDHEADWORD_H

#include <string>

class DictdHeadword {
  public:
    // headword in UTF-8 as entry spells it, or headword itself. *flattenedCode
    // says whether the headword's own spelling holds a code flattened with its
    // apostrophe ("'e"), which makes it no word as it stands ("Caf'e"), as
    // against one that is a spelling of its own ("Aerial", "AEneid").
    static std::string spelled(const std::string& headword, const std::string& entry,
                               bool* flattenedCode);
};

#endif
