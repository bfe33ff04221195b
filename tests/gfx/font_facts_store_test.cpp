/*
 * Exercises a store that keeps font measurements in a file between runs. Facts are put in memory,
 * save() writes them, and a new store on the same path reads them back, provided it is given the
 * same stamp. The stamp stands for the font configuration, so a different one makes the old facts
 * unusable. Each test works in its own scratch directory.
 */
#include "gfx/font_facts_store.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using gfx::FontFacts;
using gfx::FontFactsStore;

namespace {

// Makes facts that differ in several fields at once: the height is ascent plus descent, and the
// monospace flag follows the ascent's parity, so 12 gives true and 13 false.
FontFacts sample(int ascent, const std::string& family = "DejaVu Sans") {
    FontFacts f;
    f.ascent = ascent;
    f.descent = 3;
    f.height = ascent + 3;
    f.averageCharWidth = 6;
    f.maxCharWidth = 12;
    f.underlineOffset = 2;
    f.underlineThickness = 1;
    f.monospace = ascent % 2 == 0;
    f.loadedFamily = family;
    f.loadedBold = true;
    return f;
}

} // namespace

TEST(FontFactsStore, KeepsFactsUnderTheSameStampOnly) {
    qvtest::ScratchDir dir;
    // Neither folder exists yet, so save() has to create both.
    std::string file = (dir.path() / "new/folders/font-facts").string();
    {
        FontFactsStore store(file, "stamp-a");
        EXPECT_TRUE(store.put("9.WarpSans", sample(12)));
        EXPECT_TRUE(store.put("10.System VIO", sample(13, "DejaVu Sans Mono")));
        // The return value tells whether anything changed, not whether the facts are known.
        EXPECT_FALSE(store.put("9.WarpSans", sample(12))); // the same again
        ASSERT_TRUE(store.save());
    }
    FontFactsStore again(file, "stamp-a");
    EXPECT_EQ(again.find("9.WarpSans"), sample(12));
    EXPECT_EQ(again.find("10.System VIO"), sample(13, "DejaVu Sans Mono"));
    EXPECT_FALSE(again.find("8.Helv"));

    // Fonts installed or configured since: nothing read is trusted.
    FontFactsStore changed(file, "stamp-b");
    EXPECT_FALSE(changed.find("9.WarpSans"));

    // Only the owner may read what the desktop's fonts are.
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((dir.path() / "new/folders").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Nothing left beside it from writing it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "new/folders"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(FontFactsStore, ADamagedFileReadsAsEmpty) {
    qvtest::ScratchDir dir;
    // After the format and stamp lines comes one tab-separated record: the name, seven numbers,
    // three flags and the loaded family.
    const std::string good = "quorvex font facts 1\nstamp s\n"
                             "9.WarpSans\t12\t3\t15\t6\t12\t2\t1\t0\t0\t0\tDejaVu Sans\n";
    const std::string damaged[] = {
        good + "8.Helv\t12\t3\n",                                        // cut short
        good + "8.Helv\t12\tx\t15\t6\t12\t2\t1\t0\t0\t0\tDejaVu Sans\n", // not a number
        good + "8.Helv\t12\t3\t15\t6\t12\t2\t1\t7\t0\t0\tDejaVu Sans\n", // not a flag
        good + "8.Helv\t-1\t3\t15\t6\t12\t2\t1\t0\t0\t0\tDejaVu Sans\n", // negative
        "quorvex font facts 2\nstamp s\n",                               // another format
        "",
    };
    FontFactsStore intact(dir.write("good", good).string(), "s");
    // Shows that the undamaged text can be read, so the failures below come from the damage alone.
    EXPECT_EQ(intact.find("9.WarpSans")->ascent, 12);
    int n = 0;
    for (const std::string& text : damaged) {
        FontFactsStore store(dir.write("damaged" + std::to_string(n++), text).string(), "s");
        // In the first four texts this record is itself intact. One bad line after it must discard
        // the whole file.
        EXPECT_FALSE(store.find("9.WarpSans")) << text;
    }
}

TEST(FontFactsStore, RefusesNamesThatWouldBreakTheFileAndStopsAtItsLimit) {
    qvtest::ScratchDir dir;
    std::string file = (dir.path() / "font-facts").string();
    FontFactsStore store(file, "s");
    // Tab and newline separate fields and records in the file, so neither may occur in a name or a
    // family.
    EXPECT_FALSE(store.put("9.Warp\tSans", sample(12)));
    EXPECT_FALSE(store.put("9.Warp\nSans", sample(12)));
    EXPECT_FALSE(store.put("9.WarpSans", sample(12, "Evil\nfamily")));
    EXPECT_FALSE(store.put("", sample(12)));
    // Fills the store with names from 1.Helv up to its limit. The checks below rely on 64 being
    // among them and 99 not.
    for (size_t i = 0; i < FontFactsStore::kMaxNames; ++i)
        EXPECT_TRUE(store.put(std::to_string(i + 1) + ".Helv", sample(12)));
    EXPECT_FALSE(store.put("99.Helv", sample(12)));
    EXPECT_TRUE(store.put("1.Helv", sample(14))); // changing one kept is still fine
    ASSERT_TRUE(store.save());
    FontFactsStore again(file, "s");
    EXPECT_EQ(again.find("1.Helv"), sample(14));
    EXPECT_EQ(again.find("64.Helv"), sample(12));
}

TEST(FontFactsStore, AnUnwritableFolderIsReportedAndLeavesNothing) {
    qvtest::ScratchDir dir;
    // A plain file stands where the folder would have to be, so creating it fails whatever rights
    // the user has.
    dir.write("a-file", "not a folder");
    FontFactsStore store((dir.path() / "a-file/font-facts").string(), "s");
    store.put("9.WarpSans", sample(12));
    EXPECT_FALSE(store.save());
    EXPECT_EQ(store.find("9.WarpSans"), sample(12)); // still known to this process
}

TEST(FontFactsStore, TheStampFollowsTheUsersFontConfiguration) {
    qvtest::ScratchDir dir;
    // The text is copied at once because setenv may invalidate the pointer; afterwards the pointer
    // only tells whether the variable was set.
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    std::string before = saved ? saved : "";
    // This changes the environment of the whole process, so it is put back at the end.
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    std::filesystem::create_directories(dir.path() / "fontconfig/conf.d");

    std::string empty = FontFactsStore::currentStamp();
    // With nothing changed the stamp must repeat, or stored facts would never be found again.
    EXPECT_EQ(FontFactsStore::currentStamp(), empty);
    dir.write("fontconfig/fonts.conf", "<fontconfig/>\n");
    std::string configured = FontFactsStore::currentStamp();
    EXPECT_NE(configured, empty);
    // A file in conf.d edited in place: its folder does not change.
    dir.write("fontconfig/conf.d/10-user.conf", "<fontconfig/>\n");
    std::string added = FontFactsStore::currentStamp();
    EXPECT_NE(added, configured);
    dir.write("fontconfig/conf.d/10-user.conf", "<fontconfig><dir>~/f</dir></fontconfig>\n");
    // The stamp therefore has to look at the files in conf.d themselves and not just at the
    // folder.
    EXPECT_NE(FontFactsStore::currentStamp(), added);

    if (saved)
        setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}
