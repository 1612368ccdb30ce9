// Where the program reads its data files ("index.def", "data.def" and the
// font "SCALS___.PFB"): the working directory, as always, unless a folder is
// set (--data or WORDSNAKE_DATA_DIR, checked by the settings), which the
// installed `wordsnake` command does so that the working directory can be the
// user's pictures folder. Screen grabs always go to the working directory.
#ifndef DATAFOLDER_H
#define DATAFOLDER_H

#include <string>

class DataFolder {
  public:
    // The folder of the data files, an absolute path; empty for the working
    // directory.
    static void set(const std::string& folder);
    // The path to open a data file by: the name itself (relative to the
    // working directory) when no folder is set, else FOLDER/name.
    static std::string path(const char* name);
    // Where the data files are looked for, for messages: "the working
    // directory" or the folder.
    static std::string where();

  private:
    static std::string sFolder;
};

#endif
