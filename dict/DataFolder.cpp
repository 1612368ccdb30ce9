/*
 * Keeps one folder for the whole program and builds the paths of data files from it; set must run
 * before the first file is opened to have an effect on it.
 */
#include "DataFolder.h"

std::string DataFolder::sFolder;

void DataFolder::set(const std::string& folder) {
    sFolder = folder;
    while (sFolder.size() > 1 && sFolder.back() == '/')
        sFolder.pop_back();
}

std::string DataFolder::path(const char* name) {
    if (sFolder.empty()) return name;
    return sFolder == "/" ? sFolder + name : sFolder + "/" + name;
}

std::string DataFolder::where() {
    return sFolder.empty() ? "the working directory" : sFolder;
}
