/*
 * Keeps measured font facts by name, in memory and in a text file, so that a later run can reuse
 * them. The file carries a stamp, a hash over library versions, environment variables and the
 * state of font configuration files and folders; a file whose stamp differs from the store's
 * counts as empty. The first find or put loads the file, put changes memory alone, and save writes
 * the whole map back. mutex_ guards the map and its loading, while saveMutex_ keeps saves in
 * order.
 */
#include "gfx/font_facts_store.h"

#include "base/file_replace.h"
#include "base/xdg_folders.h"

#include <cairo.h>
#include <dirent.h>
#include <fontconfig/fontconfig.h>
#include <pango/pango.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace gfx {

namespace {

// Compared whole on load, so a new text here makes existing files count as empty. A change to the
// fields of an entry needs that.
constexpr const char* kHeader = "quorvex font facts 1";

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string home() {
    return environment("HOME");
}

// Appends one line with the path's modification time, size and inode, so an edit or a replacement
// changes the stamp. A missing path still leaves a ":-" line, so its later appearance changes the
// stamp too.
void describePath(std::string& into, const std::string& path) {
    struct stat st {};
    into += path;
    if (path.empty() || stat(path.c_str(), &st) != 0) {
        into += ":-\n";
        return;
    }
    into += ':' + std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec) +
            ':' + std::to_string(st.st_size) + ':' + std::to_string(st.st_ino) + '\n';
}

// A folder and, since editing a file inside does not touch the folder, each
// of its entries.
void describeFolder(std::string& into, const std::string& path) {
    describePath(into, path);
    DIR* dir = path.empty() ? nullptr : opendir(path.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    closedir(dir);
    // readdir promises no order; without sorting, an unchanged folder could give a different
    // stamp.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        describePath(into, path + "/" + name);
}

// 64-bit FNV-1a, whose unsigned product wraps by design. The result is compared with one saved by
// an earlier run, so it must not vary between processes.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Tabs separate fields and newlines end entries, so text holding either would break the file's
// format.
bool fitsALine(std::string_view text) {
    return text.find_first_of("\t\n\r") == std::string_view::npos;
}

// Reads a name, ten numbers and a family, split at tabs. numbers[i] comes from fields[i + 1], so
// the monospace flag, numbers[7], is the ninth field.
std::optional<std::pair<std::string, FontFacts>> parseEntry(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    if (fields.size() != 12 || fields[0].empty())
        return std::nullopt;
    int numbers[10];
    for (int i = 0; i < 10; ++i) {
        const std::string& f = fields[i + 1];
        char* end = nullptr;
        // strtol sets errno on overflow but never clears it, so an older error would otherwise
        // reject a good number.
        errno = 0;
        long v = std::strtol(f.c_str(), &end, 10);
        if (f.empty() || *end != '\0' || errno != 0 || v < 0 || v > 100000)
            return std::nullopt;
        numbers[i] = static_cast<int>(v);
    }
    FontFacts facts;
    facts.ascent = numbers[0];
    facts.descent = numbers[1];
    facts.height = numbers[2];
    facts.averageCharWidth = numbers[3];
    facts.maxCharWidth = numbers[4];
    facts.underlineOffset = numbers[5];
    facts.underlineThickness = numbers[6];
    if (numbers[7] > 1 || numbers[8] > 1 || numbers[9] > 1)
        return std::nullopt;
    facts.monospace = numbers[7] != 0;
    facts.loadedBold = numbers[8] != 0;
    facts.loadedItalic = numbers[9] != 0;
    facts.loadedFamily = fields[11];
    return std::make_pair(fields[0], facts);
}

// The order of fields must match parseEntry, which knows them by position alone.
std::string formatEntry(const std::string& name, const FontFacts& f) {
    std::string line = name;
    for (int v :
         {f.ascent, f.descent, f.height, f.averageCharWidth, f.maxCharWidth, f.underlineOffset,
          f.underlineThickness, int(f.monospace), int(f.loadedBold), int(f.loadedItalic)})
        line += '\t' + std::to_string(v);
    return line + '\t' + f.loadedFamily + '\n';
}

} // namespace

FontFactsStore::FontFactsStore(std::string file, std::string stamp)
    : file_(std::move(file)), stamp_(std::move(stamp)) {}

std::string FontFactsStore::defaultFile() {
    return base::xdgFile(base::XdgFolder::Cache, "quorvex/font-facts");
}

std::string FontFactsStore::currentStamp() {
    std::string facts;
    facts += std::string("pango ") + pango_version_string() + " cairo " + cairo_version_string() +
             " fontconfig " + std::to_string(FcGetVersion()) + '\n';
    for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG",
                             "PANGO_LANGUAGE", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LANG", "HOME",
                             "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        facts += std::string(name) + '=' + environment(name) + '\n';

    // Folders that may be unknown are skipped when empty; otherwise "/fonts" and the like would be
    // looked up from the root.
    std::string config = base::xdgFolder(base::XdgFolder::Config);
    std::string data = base::xdgFolder(base::XdgFolder::Data);
    std::string cache = base::xdgFolder(base::XdgFolder::Cache);
    std::string fontsConf = environment("FONTCONFIG_FILE");
    describePath(facts, fontsConf.empty() ? "/etc/fonts/fonts.conf" : fontsConf);
    describeFolder(facts, "/etc/fonts/conf.d");
    describeFolder(facts, "/var/cache/fontconfig");
    describePath(facts, "/usr/share/fonts");
    describePath(facts, "/usr/local/share/fonts");
    if (!config.empty()) {
        describePath(facts, config + "/fontconfig/fonts.conf");
        describeFolder(facts, config + "/fontconfig/conf.d");
    }
    if (!cache.empty())
        describeFolder(facts, cache + "/fontconfig");
    if (!data.empty())
        describePath(facts, data + "/fonts");
    if (!home().empty()) {
        describePath(facts, home() + "/.fonts.conf");
        describeFolder(facts, home() + "/.fonts.conf.d");
        describePath(facts, home() + "/.fonts");
    }
    // Sixteen hex digits, padded with zeros, and the closing NUL.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(facts)));
    return hex;
}

// The caller must hold mutex_.
void FontFactsStore::loadOnce() {
    if (loaded_)
        return;
    // Set before reading, so a missing, stale or damaged file is tried once and not again on each
    // lookup.
    loaded_ = true;
    if (file_.empty())
        return;
    std::ifstream in(file_);
    std::string line;
    if (!std::getline(in, line) || line != kHeader)
        return;
    if (!std::getline(in, line) || line != "stamp " + stamp_)
        return;
    // Entries gather in a local map, so a bad line halfway through leaves facts_ untouched.
    std::map<std::string, FontFacts, std::less<>> read;
    while (std::getline(in, line)) {
        auto entry = parseEntry(line);
        if (!entry || read.size() >= kMaxNames)
            return; // a damaged file is not trusted at all
        read.insert(std::move(*entry));
    }
    facts_ = std::move(read);
}

std::optional<FontFacts> FontFactsStore::find(std::string_view name) {
    std::lock_guard lock(mutex_);
    loadOnce();
    auto it = facts_.find(name);
    if (it == facts_.end())
        return std::nullopt;
    return it->second;
}

// Returns true only when the map changed, which tells the caller whether there is something new to
// save. Repeating known facts gives false.
bool FontFactsStore::put(std::string_view name, const FontFacts& facts) {
    std::lock_guard lock(mutex_);
    loadOnce();
    if (name.empty() || !fitsALine(name) || !fitsALine(facts.loadedFamily))
        return false;
    auto it = facts_.find(name);
    if (it != facts_.end()) {
        if (it->second == facts)
            return false;
        it->second = facts;
        return true;
    }
    // Checked after the lookup, so a full store still updates names it already has.
    if (facts_.size() >= kMaxNames)
        return false;
    facts_.emplace(std::string(name), facts);
    return true;
}

bool FontFactsStore::save() {
    // Held until the file is written; otherwise a slower save could put its older text over a
    // newer one. mutex_ is held only while the text is built, so find and put need not wait for
    // the disk.
    std::lock_guard saving(saveMutex_);
    std::string text;
    {
        std::lock_guard lock(mutex_);
        if (file_.empty())
            return false;
        text = std::string(kHeader) + "\nstamp " + stamp_ + '\n';
        for (const auto& [name, facts] : facts_)
            text += formatEntry(name, facts);
    }
    // Another instance starting reads the old file or the new one.
    return base::makeFoldersAbove(file_) && base::replaceFile(file_, text, 0600);
}

} // namespace gfx
