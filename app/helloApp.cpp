#include "helloApp.h"

#include <cstring>

// ===========================================================================
// Registries shared by all words: static members and their two operations.
// The arrays are allocated once, before main, and never released.
// ===========================================================================

Word** helloApp::allWords = new Word*[helloApp::registrySize];
int helloApp::wordPtr = 0;
int helloApp::newWordPtr = 0;
char** helloApp::definedWords = new char*[helloApp::registrySize];
int helloApp::definedPtr = 0;
float helloApp::divideChance = 0.001f;
FTFont* helloApp::appFont = nullptr;

bool helloApp::alreadyDefined(const char* word) {
    for (int i = 0; i < definedPtr; i++) {
        if (std::strcmp(word, definedWords[i]) == 0) return true;
    }
    return false;
}

void helloApp::defined(char* word) {
    // The start term plus one text per registered word fit exactly; a full
    // register keeps what it has rather than writing past its end.
    if (definedPtr >= registrySize) return;
    definedWords[definedPtr++] = word;
}

// ===========================================================================
// The application.
// ===========================================================================
