// Turns one entry of a dictd database (the dictionaries Debian ships for the
// dictd server: GCIDE's Webster, the Devil's Dictionary, the Jargon File,
// FOLDOC) into one line of prose that reads well on a ring.
//
// The headword line goes (with FOLDOC's other names of the entry), lines are
// joined with single spaces, and the markup goes or becomes text: anything
// in square brackets (etymologies, "[1913 Webster]" and other source tags),
// braces of cross-references (the word stays, quoted braces stay),
// <category> tags, URLs, dates of revision, sense numbers, _emphasis_ marks,
// and indented quotations that end with "--Author". Accent codes such as
// ['e] and [=e] become the UTF-8 letter where the code is clear, else the
// plain letter.
//
// Pronunciations go with their marks: between backslashes, in parentheses
// with stress marks or the accent codes of sounds (over lines too), between
// slashes with syllable marks; words in braces lose their stress marks. The
// labels of part of speech and inflection that start the entry or a
// numbered sense go, with the plural forms they name, unless they are what
// the sense says ("imp. & p. p. of Abridge").
#ifndef DICTDPROSE_H
#define DICTDPROSE_H

#include <string>

class DictdProse {
  public:
    // The whole entry as prose; headword is the entry's name in the index.
    // With firstSense, that gets the entry up to its second numbered sense
    // as prose (the whole when there is no second sense).
    static std::string prose(const std::string& entry, const std::string& headword,
                             std::string* firstSense = nullptr);
    // The entry up to its second numbered sense, as prose; the whole entry
    // when it has no second sense.
    static std::string firstSense(const std::string& entry, const std::string& headword);
    // The text an accent code stands for (the code without its brackets:
    // "'e" gives "é", "ae" gives "æ", ".t" gives "t"), or an empty text
    // when code is not an accent code.
    static std::string accent(const std::string& code);

  private:
    static std::string clean(const std::string& entry, const std::string& headword, bool firstOnly);
};

#endif
