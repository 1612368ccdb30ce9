#include "Dictionary.h"

#include "AccentFold.h"
#include "DictPart.h"
#include "DictReader.h"
#include "Utf8Text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// The one empty answer shared by every unsuccessful lookup.
static char emptyText[1] = {'\0'};

Dictionary::Dictionary() {
    tempTerm = new char[kTempTermSize]();
    mDefBuffer = new char[kDefBufferSize]();
    mDefinitions = new Hashtable(116000);
    load("dictionary.html");
}

Dictionary::~Dictionary() {
    delete mDefinitions;
    delete[] mDefBuffer;
    delete[] tempTerm;
}

void Dictionary::define(const char* term, uint32_t offset) {
    // A term stored again points to its new offset; the old one stays with
    // the others, unused, until the dictionary goes.
    mOffsets.push_back(offset);
    mDefinitions->put(term, &mOffsets.back());
}

// The table goes first, because its values point into mOffsets.
void Dictionary::clear() {
    mDefinitions->clear();
    mOffsets.clear();
}

void Dictionary::load(const char* dictFile) {
    DictReader reader(dictFile, this);
    mLoadError = reader.parse();
}

void Dictionary::chopChar(char* str) {
    const size_t length = strlen(str);
    if (length > 0) str[length - 1] = '\0';
}

char* Dictionary::lookup(const char* term) {
    if (!term) return emptyText;
    // The table holds the offset's address, so a definition at offset 0 is not mistaken for a
    // missing term.
    const uint32_t* offset =
        static_cast<const uint32_t*>(longestBeginning(*mDefinitions, term, tempTerm));
    return offset ? mDefBuffer + *offset : emptyText;
}

std::string Dictionary::termFound(const char* term) {
    std::string found;
    if (!term || !longestBeginning(*mDefinitions, term, tempTerm, nullptr, &found)) return "";
    return found;
}

void* Dictionary::longestBeginning(const Hashtable& table, const char* term, char* work,
                                   size_t* foundLength, std::string* foundTerm) {
    const size_t length = strnlen(term, kTempTermSize - 1);
    memcpy(work, term, length);
    work[length] = '\0';
    DictReader::toLower(work);
    // Only a word beyond ASCII has other spellings; a plain one is looked up
    // exactly as it always was.
    const bool beyondAscii = Utf8Text::beyondAscii(work);
    void* value = nullptr;
    for (size_t attempts = 0; !value && attempts < length; attempts++) {
        value = table.get(work);
        if (value) {
            if (foundLength) *foundLength = strlen(work);
            if (foundTerm) *foundTerm = work;
        } else if (beyondAscii) {
            for (const std::string& other : AccentFold::alternatives(work)) {
                value = table.get(other.c_str());
                if (!value) continue;
                if (foundLength) *foundLength = strlen(work);
                if (foundTerm) *foundTerm = other;
                break;
            }
        }
        chopChar(work);
    }
    return value;
}

void Dictionary::expectMore() {
    mComplete = false;
}

void Dictionary::completed() {
    mComplete = true;
    mSettled.clear();
}

void Dictionary::settle(const char* word) {
    std::string lower(word, strnlen(word, kTempTermSize - 1));
    DictReader::toLower(&lower[0]);
    mSettled.insert(lower);
}

bool Dictionary::merge(const char* part, size_t length) {
    // Read and checked whole first: a part that is not sound, or does not fit
    // (a zero stays after the last definition), changes nothing.
    const DictPart read(part, length);
    if (!read.ok() || read.definitions.size() >= kDefBufferSize - mFilled) return false;
    memcpy(mDefBuffer + mFilled, read.definitions.data(), read.definitions.size());
    for (const DictPart::Record& record : read.records) {
        if (record.settled)
            settle(record.text.c_str());
        else
            // A later record of the same term replaces the earlier offset.
            define(record.text.c_str(), static_cast<uint32_t>(mFilled + record.offset));
    }
    mFilled += read.definitions.size();
    return true;
}

// Folds and cuts the word as lookup does, but tries it only whole: a shorter beginning that is
// known may yet be beaten by a longer one still to come.
bool Dictionary::arrived(const char* word) {
    if (mComplete) return true;
    const size_t length = strnlen(word, kTempTermSize - 1);
    memcpy(tempTerm, word, length);
    tempTerm[length] = '\0';
    DictReader::toLower(tempTerm);
    return mDefinitions->get(tempTerm) != nullptr || mSettled.count(tempTerm) > 0;
}
