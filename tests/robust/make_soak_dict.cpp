// make_soak_dict FOLDER [WORDS]: writes index.def and data.def for the soak
// run (tests/robust/soak.sh) into FOLDER.
//
// "definition" and each letter a to z are defined by WORDS words (400 by
// default). Each word is a letter and a number: the lookup of "q123" falls
// back to "q", so every word divides into one of the 27 rings, and the
// numbers give every word a text of its own, so that over ten thousand texts
// can divide and the word registry fills. Every definition also holds the
// texts a dictionary of one's own may bring: a word longer than a word
// buffer, a tab and control bytes inside words, accents, characters the font
// lacks, invalid UTF-8 and runs of spaces.
//
// The files are written as the loader reads them: every LF of their content
// as CR LF.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

const std::string letters = "abcdefghijklmnopqrstuvwxyz";

const std::vector<std::string> oddWords = {std::string(120, 'x'),
                                           "tab\tinside",
                                           "bell\aesc\x1b",
                                           "caf\xC3\xA9",
                                           "\xE6\xBC\xA2\xE5\xAD\x97",
                                           "\xF0\x9F\x98\x80",
                                           "caf\xE9",
                                           "\xFF\xFE",
                                           "cut\xE6\x97",
                                           "\xC0\xAF",
                                           "  spaces  "};

std::string definitionOf(int term, int words, int& number) {
    std::vector<std::string> parts;
    for (int k = 0; k < words; k++)
        parts.push_back(letters[(term * 7 + k * 11) % 26] + std::to_string(number++));
    parts.insert(parts.begin() + words / 2, oddWords.begin(), oddWords.end());
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

void writeAsText(const std::string& path, const std::string& content) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) {
        perror(path.c_str());
        exit(1);
    }
    for (const char c : content) {
        if (c == '\n') fputc('\r', file);
        fputc(c, file);
    }
    if (fclose(file) != 0) {
        perror(path.c_str());
        exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: make_soak_dict FOLDER [WORDS]\n");
        return 2;
    }
    const int words = argc > 2 ? atoi(argv[2]) : 400;
    std::string index, data;
    int number = 0;
    for (int term = 0; term <= 26; term++) {
        const std::string name = term == 0 ? "definition" : letters.substr(term - 1, 1);
        const uint32_t offset = static_cast<uint32_t>(data.size());
        index += name + "\t\n";
        for (int shift = 0; shift < 32; shift += 8)
            index += static_cast<char>(offset >> shift & 0xFF);
        data += definitionOf(term, words, number) + '\0';
    }
    writeAsText(std::string(argv[1]) + "/index.def", index);
    writeAsText(std::string(argv[1]) + "/data.def", data);
    return 0;
}
