// Where the program reads its data files ("index.def", "data.def" and the
// font "SCALS___.PFB"): the working directory, as always, unless the
// environment variable WORDSNAKE_DATA_DIR names a folder, which the installed
// `wordsnake` command does so that the working directory can be the user's
// pictures folder. Screen grabs always go to the working directory.
#ifndef DATAFOLDER_H
#define DATAFOLDER_H

#include <string>

class DataFolder {
  public:
    static const char* const kVariable; // "WORDSNAKE_DATA_DIR"
    // Longest folder path accepted, in bytes.
    static const size_t kMaxPath = 4000;

    // The path to open a data file by: the name itself (relative to the
    // working directory) when the variable is unset or empty, else
    // FOLDER/name. A folder that is not an absolute path, is longer than
    // kMaxPath or holds a control character ends the program with exit
    // status 1 after a message on standard error: the variable only ever
    // chooses a folder, never a path relative to wherever the program runs.
    static std::string path(const char* name);
    // Where the data files are looked for, for messages: "the working
    // directory" or "FOLDER (WORDSNAKE_DATA_DIR)".
    static std::string where();

  private:
    // The folder from the environment, checked; empty when unset or empty.
    static std::string folder();
};

#endif
