// Writes "index.def" and "data.def" for a list of terms and definitions into
// the working directory, so that text reading gives back exactly what is meant:
// every LF is written as CR LF, so no offset byte can be mistaken for a line end.
#ifndef TEST_DICT_H
#define TEST_DICT_H

#include <fstream>
#include <string>
#include <utility>
#include <vector>

using DictEntries = std::vector<std::pair<std::string, std::string>>;

inline void writeDictText(const std::string& name, const std::string& content) {
    std::string bytes;
    for (const char c : content) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    std::ofstream(name, std::ios::binary) << bytes;
}

inline void writeDictionaryFiles(const DictEntries& entries) {
    std::string index, data;
    for (const auto& [term, definition] : entries) {
        index += term + "\t\n";
        for (int i = 0; i < 4; i++)
            index += static_cast<char>((data.size() >> (8 * i)) & 0xFF);
        data += definition + '\0';
    }
    writeDictText("index.def", index);
    writeDictText("data.def", data);
}

#endif
