// The settings file: where it is, what it keeps, and every way it can be
// broken read as no settings at all.
#include "console/console.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The two variables belong to the whole process, so the test saves them first and puts values back
// at the end for tests that run after it.
TEST(Settings, PathFollowsXdgConfigHomeElseHome) {
    // Copied into a string at once, because the pointer from getenv may not survive the setenv
    // calls below.
    std::string oldConfig = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    std::string path;
    setenv("XDG_CONFIG_HOME", "/c", 1);
    ASSERT_TRUE(SettingsFilePath(path));
    EXPECT_EQ(path, "/c/quorvex/settings");
    // A relative XDG_CONFIG_HOME is passed over, not joined to anything: the path then comes from
    // HOME with .config added.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    setenv("HOME", "/h", 1);
    ASSERT_TRUE(SettingsFilePath(path));
    EXPECT_EQ(path, "/h/.config/quorvex/settings");
    // With neither variable set there is no place for the file, and the call reports that by
    // returning FALSE.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    EXPECT_FALSE(SettingsFilePath(path));
    setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    setenv("HOME", oldHome.c_str(), 1);
}

TEST(Settings, TheFontSizeIsKeptInAPrivateFile) {
    qvtest::ScratchDir dir;
    fs::path file = dir.path() / "config" / "quorvex" / "settings";
    // Neither the file nor its folders exist yet: reading gives the default, and the first write
    // below has to make the folders.
    EXPECT_EQ(SettingsReadFontSize(file.c_str()), ZOOM_DEFAULT);
    // Both ends of the range are themselves valid sizes. Each pass after the first also overwrites
    // a file that already holds a size.
    for (LONG size : {LONG(ZOOM_MIN), LONG(13), LONG(ZOOM_MAX)}) {
        ASSERT_TRUE(SettingsWriteFontSize(file.c_str(), size));
        EXPECT_EQ(SettingsReadFontSize(file.c_str()), size);
    }
    // The mask drops the file type bits, leaving the permissions: 0600 lets only the owner read
    // and write the file, 0700 only the owner enter its folder.
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(file.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Sizes outside the range are not clamped: 5 and 73 both read as the default. A NUL or too many
// bytes spoils the whole file, even where a well-formed line is in it. Strings holding a NUL are
// given their length, since they would otherwise end there.
TEST(Settings, ABrokenFileIsIgnored) {
    qvtest::ScratchDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        LONG size;
    } cases[] = {
        {"empty", "", ZOOM_DEFAULT},
        {"kept", "font-size 14\n", 14},
        {"no line end, other names around", "colour red\nfont-size 20", 20},
        {"too small", "font-size 5\n", ZOOM_DEFAULT},
        {"too large", "font-size 73\n", ZOOM_DEFAULT},
        {"huge number", "font-size 99999999999999999999\n", ZOOM_DEFAULT},
        {"negative", "font-size -12\n", ZOOM_DEFAULT},
        {"not a number", "font-size big\n", ZOOM_DEFAULT},
        {"trailing junk", "font-size 12pt\n", ZOOM_DEFAULT},
        {"no value", "font-size \n", ZOOM_DEFAULT},
        {"a NUL inside", std::string("font-size 12\0\n", 14), ZOOM_DEFAULT},
        {"binary", std::string("\xff\xfe\x00\x01font-size 12", 16), ZOOM_DEFAULT},
        {"larger than any settings file", std::string(70000, '#') + "\nfont-size 12\n",
         ZOOM_DEFAULT},
    };
    for (const Case& c : cases) {
        fs::path file = dir.write(std::string("settings-") + c.name, c.bytes);
        EXPECT_EQ(SettingsReadFontSize(file.c_str()), c.size) << c.name;
    }
    fs::create_directory(dir.path() / "a-folder");
    EXPECT_EQ(SettingsReadFontSize((dir.path() / "a-folder").c_str()), ZOOM_DEFAULT);
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a
    // reader that simply opened the path would hang the test.
    fs::path fifo = dir.path() / "a-fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(SettingsReadFontSize(fifo.c_str()), ZOOM_DEFAULT);
}

// CSCH_UNKNOWN stands for no choice in the file, which leaves it to the desktop. A later line
// overrides an earlier one even when its value is not a known scheme: dark followed by auto gives
// CSCH_UNKNOWN, not dark.
TEST(Settings, TheColourSchemeIsTheFilesOrTheDesktops) {
    qvtest::ScratchDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        ULONG scheme;
    } cases[] = {
        {"missing", "", CSCH_UNKNOWN},
        {"dark", "color-scheme dark\n", CSCH_DARK},
        {"light, among others, no line end", "font-size 12\ncolor-scheme light", CSCH_LIGHT},
        {"the last one counts", "color-scheme dark\ncolor-scheme light\n", CSCH_LIGHT},
        {"anything else follows the desktop", "color-scheme dark\ncolor-scheme auto\n",
         CSCH_UNKNOWN},
        {"no value", "color-scheme\n", CSCH_UNKNOWN},
        {"in other letters", "color-scheme Dark\n", CSCH_UNKNOWN},
        {"a NUL inside", std::string("color-scheme dark\n\0", 19), CSCH_UNKNOWN},
        {"larger than any settings file", std::string(70000, '#') + "\ncolor-scheme dark\n",
         CSCH_UNKNOWN},
    };
    for (const Case& c : cases) {
        fs::path file = dir.write(std::string("scheme-") + c.name, c.bytes);
        EXPECT_EQ(SettingsReadColorScheme(file.c_str()), c.scheme) << c.name;
    }
    // No file of this name was written, so this is the path that does not exist; the table's first
    // row goes through a file with no bytes.
    EXPECT_EQ(SettingsReadColorScheme((dir.path() / "none").c_str()), CSCH_UNKNOWN);
}

// The old size line is taken out and the new one added at the end, so 14 gives way to 20 while the
// other lines, the # line included, keep their order.
TEST(Settings, KeepingTheFontSizeKeepsTheOtherLines) {
    qvtest::ScratchDir dir;
    fs::path file = dir.write("settings", "color-scheme dark\nfont-size 14\n# mine\n");
    ASSERT_TRUE(SettingsWriteFontSize(file.c_str(), 20));
    EXPECT_EQ(SettingsReadFontSize(file.c_str()), 20);
    EXPECT_EQ(SettingsReadColorScheme(file.c_str()), CSCH_DARK);
    std::ifstream in(file);
    // Stream buffer iterators keep spaces and line ends, which the exact comparison needs. The
    // extra parentheses stop the line from being parsed as a function declaration.
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "color-scheme dark\n# mine\nfont-size 20\n");
}

// What cannot be read as settings holds none to keep: the size is written
// alone in its place.
TEST(Settings, KeepingTheFontSizeInABrokenFileWritesItAnew) {
    qvtest::ScratchDir dir;
    // Both begin with a good color-scheme line, which is lost all the same: one has a NUL among
    // its 20 bytes, the other runs to 70019 bytes.
    const std::string broken[] = {
        std::string("color-scheme dark\n\0\n", 20),
        "color-scheme dark\n" + std::string(70000, '#') + "\n",
    };
    for (const std::string& bytes : broken) {
        fs::path file = dir.write("settings", bytes);
        ASSERT_TRUE(SettingsWriteFontSize(file.c_str(), 20));
        std::ifstream in(file);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(all, "font-size 20\n") << bytes.size() << " bytes";
    }
}

} // namespace
