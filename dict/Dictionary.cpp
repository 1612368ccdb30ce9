#include "Dictionary.h"

#include "AccentFold.h"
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
    if (length < 4) return false;
    const auto* head = reinterpret_cast<const unsigned char*>(part);
    const size_t indexBytes = head[0] | head[1] << 8 | head[2] << 16 | size_t(head[3]) << 24;
    if (indexBytes > length - 4) return false;
    const size_t dataBytes = length - 4 - indexBytes;
    // Text reading only ever shortens the definitions' bytes; a zero stays
    // after the last definition.
    if (dataBytes >= kDefBufferSize - mFilled) return false;
    FILE* index = fmemopen(const_cast<char*>(part + 4), indexBytes, "r");
    FILE* data = fmemopen(const_cast<char*>(part + 4 + indexBytes), dataBytes, "r");
    if (index && data) {
        DictReader reader("", this);
        mFilled += reader.readPart(index, data, mFilled, dataBytes);
    }
    if (index) fclose(index);
    if (data) fclose(data);
    return index && data;
}

bool Dictionary::arrived(const char* word) {
    if (mComplete) return true;
    const size_t length = strnlen(word, kTempTermSize - 1);
    memcpy(tempTerm, word, length);
    tempTerm[length] = '\0';
    DictReader::toLower(tempTerm);
    return mDefinitions->get(tempTerm) != nullptr || mSettled.count(tempTerm) > 0;
}
