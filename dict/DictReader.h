// Loads "index.def" and "data.def" from the working directory into a
// Dictionary.
#ifndef DICTREADER_H
#define DICTREADER_H

class Dictionary;

class DictReader {
  public:
    Dictionary* mDictionary;

    DictReader(const char* fileName, Dictionary* dict);
    void parse();
    // Lower-cases A to Z in place; every other byte stays as it is.
    static void toLower(char* str);
};

#endif
