// The dictionary builder's readers: they take the text of its inputs (lines
// "term<TAB>definition", the index and data files of the WordNet 3.0
// database, or those of a dictd database) and collect the terms and definitions that go into the
// dictionary files. They work on text already read, so that they can be
// driven without files or a process; a reader that meets input it cannot use
// returns false and says why in error.
#ifndef TERMCOLLECTOR_H
#define TERMCOLLECTOR_H

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class TermCollector {
  public:
    // Term (lower-cased A to Z, 1 to 97 bytes, valid UTF-8) -> definition
    // (valid UTF-8 without NUL).
    std::map<std::string, std::string> terms;
    // The first sense of each term whose definition holds more than one,
    // for when long definitions are shortened to fit.
    std::map<std::string, std::string> firstSenses;
    size_t skipped = 0;   // lines or lemmas whose term cannot be stored
    size_t replaced = 0;  // later lines for a term already collected
    size_t respelled = 0; // dictd headwords spelled in the letters their codes stand for
    std::string error;    // why the last reader returned false
    bool latin1 = false;  // TSV lines are ISO-8859-1, converted to UTF-8
    FILE* log = stderr;   // where skipped terms are noted; null for none

    // One TSV line without its LF; where names it in messages ("file:line").
    // An empty line is ignored; a line whose term cannot be stored is
    // skipped with a note. Text that is not UTF-8, or a line without a TAB,
    // stops the reading.
    bool addTsvLine(std::string line, const std::string& where);
    // One part of WordNet (nouns, verbs, ...): the whole text of its index
    // file, named indexName in messages, and of its data file. Licence lines
    // and word groups are passed over; a line that is not an index line or
    // names no gloss stops the reading. The glosses wait for finishWordnet.
    bool addWordnetPart(const std::string& index, const std::string& data,
                        const std::string& indexName);
    // Adds every lemma of the parts read, its senses' definitions joined
    // with "; ".
    bool finishWordnet();
    // One dictd database: the whole text of its index file, named indexName
    // in messages, and of its data file, plain or compressed by dictzip,
    // named dataName. Each entry becomes prose (see DictdProse); the entries
    // of one headword join in order. The database's own entries (headwords
    // "00-database-..." and "00database...") and headwords of several words,
    // which no word of a ring can reach, are passed over; a headword whose
    // index spelling flattens accent codes takes its letters from the entry
    // (DictdHeadword: "Caf'e" is "café"; AccentFold lower-cases it beyond A to
    // Z), and a plain spelling the index gives stays a term too; bytes that are not
    // UTF-8 are read as Windows-1252. An index line without three fields, a
    // number that is not base-64, an entry beyond the end of the data and
    // compressed data that is cut or corrupt stop the reading.
    bool addDictd(const std::string& index, const std::string& data, const std::string& indexName,
                  const std::string& dataName);

  private:
    std::map<std::string, std::vector<std::string>> mGlosses;

    void skip(const std::string& where, const std::string& why);
    void add(const std::string& term, const std::string& definition);
    bool stop(const std::string& why);
};

// Position of the first byte of text that is not valid UTF-8, or npos.
size_t firstInvalidUtf8(const std::string& text);

#endif
