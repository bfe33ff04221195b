// The ways a folder a program makes for itself, under a name others can
// guess, may already be there: made first by someone else, and however.
// Each way plants it at a path; only a private folder of the user's own may
// ever be used.
#pragma once

#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qvtest {

struct PlantedFolder {
    const char* name;
    std::function<void(const std::string& path)> plant;
};

inline const std::vector<PlantedFolder>& plantedFolders() {
    static const std::vector<PlantedFolder> ways = {
        {"open to all",
         [](const std::string& f) { ::mkdir(f.c_str(), 0777), ::chmod(f.c_str(), 0777); }},
        {"another user's",
         [](const std::string& f) {
             ::mkdir(f.c_str(), 0700);
             if (::chown(f.c_str(), 65534, 65534) != 0)
                 ::chmod(f.c_str(), 0777); // not root: at least not private
         }},
        {"a link to a private folder",
         [](const std::string& f) {
             ::mkdir((f + "-real").c_str(), 0700);
             ::symlink((f + "-real").c_str(), f.c_str());
         }},
        {"a file", [](const std::string& f) { std::ofstream(f) << "x"; }},
    };
    return ways;
}

} // namespace qvtest
