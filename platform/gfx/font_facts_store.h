// Font facts kept in a file between runs, so that a start can lay out its
// first window without waiting for fontconfig. The file is only trusted while
// the font configuration it was measured under is unchanged: it carries a
// stamp of the libraries' versions, the locale and the fontconfig files and
// folders, and one with another stamp reads as empty.
#pragma once

#include "gfx/font_facts.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace gfx {

class FontFactsStore {
public:
    FontFactsStore(std::string file, std::string stamp);

    // The facts last kept for a font name.
    std::optional<FontFacts> find(std::string_view name);
    // Keeps facts for a name; true when they differ from what was kept.
    bool put(std::string_view name, const FontFacts& facts);
    // Writes the file (atomically, readable by its owner only); false when it
    // could not be written.
    bool save();

    // $XDG_CACHE_HOME/quorvex/font-facts, or ~/.cache/quorvex/font-facts;
    // empty when neither is known.
    static std::string defaultFile();
    // The stamp of the font configuration this process would measure under.
    static std::string currentStamp();

    // A store holds at most this many names; names past it are not kept.
    static constexpr size_t kMaxNames = 64;

private:
    void loadOnce();

    std::mutex mutex_;
    // Held from a save's copy of the facts to its rename, so that saves from
    // two threads land in the order of their copies: the last file written
    // always holds every fact put before it.
    std::mutex saveMutex_;
    std::string file_;
    std::string stamp_;
    bool loaded_ = false;
    std::map<std::string, FontFacts, std::less<>> facts_;
};

} // namespace gfx
