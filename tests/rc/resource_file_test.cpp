// The resource file and the resource data layouts: what is written reads
// back the same, and damaged files are refused rather than misread.
#include "pm/resources/accel_table.h"
#include "pm/resources/byte_writer.h"
#include "pm/resources/dialog_template.h"
#include "pm/resources/format.h"
#include "pm/resources/menu_template.h"
#include "pm/resources/resource_blob.h"
#include "pm/resources/resource_file_writer.h"

#include "pmwin.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace pm::resources;

// The entries are deliberately not given in order of type: a menu precedes the pointer, whose type
// number is lower. The reader refuses unordered entries, so the writer has to sort them. One menu
// has the highest id and no data.
std::vector<std::uint8_t> sampleFile() {
    return writeResourceFile({
        {RT_MENU, 1, {1, 2, 3}},
        {RT_POINTER, 1, {4, 5}},
        {RT_MENU, 0xFFFF, {}},
        {RT_DIALOG, 100, {6, 7, 8, 9, 10}},
    });
}

TEST(ResourceFile, FindsEachResourceByTypeAndId) {
    auto bytes = sampleFile();
    // The blob's entries point into this vector, so it has to outlive the blob and stay unchanged
    // while the blob is in use.
    auto blob = ResourceBlob::open(bytes).value();
    // Copies the found bytes into a vector so that results can be compared, and keeps "not found"
    // apart from "found but empty".
    auto find = [&](std::uint16_t type, std::uint16_t id) {
        auto data = blob.find(type, id);
        return data ? std::optional(std::vector<std::uint8_t>(data->begin(), data->end()))
                    : std::nullopt;
    };
    EXPECT_EQ(find(RT_MENU, 1), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(find(RT_POINTER, 1), (std::vector<std::uint8_t>{4, 5}));
    // A resource of no bytes is found and yields an empty vector, not nullopt.
    EXPECT_EQ(find(RT_MENU, 0xFFFF), std::vector<std::uint8_t>{});
    EXPECT_EQ(find(RT_DIALOG, 100), (std::vector<std::uint8_t>{6, 7, 8, 9, 10}));
    EXPECT_EQ(find(RT_MENU, 2), std::nullopt);
    EXPECT_EQ(find(RT_ACCELTABLE, 1), std::nullopt);
    // The distance from the start of the file is what must be a multiple of the alignment, not the
    // address in memory.
    for (const auto& e : blob.entries())
        EXPECT_EQ((e.data.data() - bytes.data()) % kDataAlignment, 0);
}

// One way to spoil a good file; apply changes the bytes in place.
struct Damage {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> apply;
};

// Each entry changes one thing in the sample. Byte 4 belongs to the version and byte 6 to the
// number of entries. The offset case sets the highest byte of a low-byte-first 32-bit offset,
// which puts it at 0x7F000000 or beyond. Dropping a single byte is enough for "entry past the
// end", because the last resource's data reaches to the end of the file. A type of 9 in the first
// entry is higher than the types after it.
const Damage kDamage[] = {
    {"empty", [](auto& b) { b.clear(); }},
    {"bad magic", [](auto& b) { b[0] = 'X'; }},
    {"other version", [](auto& b) { b[4] = 2; }},
    {"more entries than the directory holds", [](auto& b) { b[6] = 200; }},
    {"cut inside the directory", [](auto& b) { b.resize(kHeaderSize + kEntrySize + 3); }},
    {"entry past the end", [](auto& b) { b.resize(b.size() - 1); }},
    {"offset past the end", [](auto& b) { b[kHeaderSize + 4 + 3] = 0x7F; }},
    {"entries out of order", [](auto& b) { b[kHeaderSize] = 9; }},
};

class DamagedResourceFile : public testing::TestWithParam<Damage> {};

TEST_P(DamagedResourceFile, IsRefused) {
    auto bytes = sampleFile();
    // Shows that the sample is accepted first, so the refusal below can only be due to the damage.
    ASSERT_TRUE(ResourceBlob::open(bytes));
    GetParam().apply(bytes);
    EXPECT_FALSE(ResourceBlob::open(bytes)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedResourceFile, testing::ValuesIn(kDamage));

// This test program links no resources, and that must be an ordinary state: the blob is empty and
// loading a menu gives nullopt.
TEST(ResourceFile, ProgramWithoutResourcesHasAnEmptyLinkedBlob) {
    EXPECT_TRUE(ResourceBlob::linked().empty());
    EXPECT_EQ(loadMenu(1), std::nullopt);
}

// Covers a submenu inside a submenu, a checked item, a text with a tab and a separator without
// text, to exercise the recursive parts of the layout.
MenuTemplate sampleMenu() {
    MenuTemplate m;
    m.codepage = 437;
    m.items = {{"~A",
                MIS_TEXT | MIS_SUBMENU,
                0,
                0xFFFF,
                {{"b\tCtrl+B", MIS_TEXT, MIA_CHECKED, 2, {}},
                 {"~C", MIS_SUBMENU, 0, 3, {{"d", MIS_TEXT, 0, 4, {}}}}}},
               {"", MIS_SEPARATOR, MIA_DISABLED, 0xFFFF, {}}};
    return m;
}

DialogTemplate sampleDialog() {
    DialogTemplate d;
    d.frame.classId = 0xFFFF0001;
    d.frame.text = "About";
    d.frame.id = 100;
    // A negative position checks that the sign survives the 16-bit field.
    d.frame.x = -3;
    d.frame.cy = 140;
    d.frame.style = 0x94000080;
    d.frame.frameFlags = FCF_TITLEBAR;
    WindowTemplate named;
    named.className = "Custom";
    // The length is given because the text starts with a NUL; without it the string would end up
    // empty. The last byte is outside ASCII and must come back unchanged as well.
    named.text = std::string("\0x\x84", 3);
    named.presParams = {PresParam::makeColor(PP_FOREGROUNDCOLOR, 0x00FF0000),
                        PresParam::makeText(PP_FONTNAMESIZE, "10.Helv")};
    // One control names its class by text and the other by number, so both forms go through the
    // encoder.
    d.controls = {named, d.frame};
    return d;
}

TEST(ResourceData, EncodesAndDecodesTheSameTemplates) {
    EXPECT_EQ(MenuTemplate::decode(sampleMenu().encode()), sampleMenu());
    EXPECT_EQ(DialogTemplate::decode(sampleDialog().encode()), sampleDialog());
    AccelTable accel{850, {{AF_VIRTUALKEY | AF_SHIFT, VK_DELETE, 10}, {AF_CHAR, 'x', 0xFFFF}}};
    EXPECT_EQ(AccelTable::decode(accel.encode()), accel);
}

TEST(ResourceData, AccelTableIsLaidOutLikeTheWindowSystemsRecord) {
    AccelTable accel{850, {{AF_VIRTUALKEY | AF_ALT, VK_F4, 6}}};
    // Low bytes come first: one entry (1, 0), code page 850 = 0x0352 (0x52, 0x03), then the flags
    // 0x22, the key 0x23 and the command 6 in two bytes each.
    EXPECT_EQ(accel.encode(),
              (std::vector<std::uint8_t>{1, 0, 0x52, 0x03, 0x22, 0, 0x23, 0, 6, 0}));
}

// Tries each shorter length from zero to one byte less than the whole, so a missing bounds check
// on any count, number or text in the samples would show up.
TEST(ResourceData, CutDataIsRefusedAtEveryLength) {
    auto menu = sampleMenu().encode();
    auto dialog = sampleDialog().encode();
    auto accel = AccelTable{850, {{1, 2, 3}, {4, 5, 6}}}.encode();
    for (std::size_t n = 0; n < menu.size(); ++n)
        EXPECT_FALSE(MenuTemplate::decode(std::span(menu).first(n))) << n;
    for (std::size_t n = 0; n < dialog.size(); ++n)
        EXPECT_FALSE(DialogTemplate::decode(std::span(dialog).first(n))) << n;
    for (std::size_t n = 0; n < accel.size(); ++n)
        EXPECT_FALSE(AccelTable::decode(std::span(accel).first(n))) << n;
}

TEST(ResourceData, DeeplyNestedMenuIsRefused) {
    ByteWriter out;
    // Builds the data by hand: the code page, then 100 menus that each hold one submenu.
    out.u16(850);
    for (int depth = 0; depth < 100; ++depth) {
        out.u16(1); // one item, a submenu
        out.u16(MIS_SUBMENU);
        out.u16(0);
        out.u16(1);
        out.u16(0);
    }
    // A count of zero closes the innermost menu, so the data is refused for its depth and not for
    // ending too early.
    out.u16(0);
    EXPECT_FALSE(MenuTemplate::decode(out.data()));
}

TEST(ResourceData, PresParamValues) {
    auto color = PresParam::makeColor(PP_BACKGROUNDCOLOR, 0x00BE7DBE);
    // The colour is stored low byte first. 0xBE, 0x7D, 0xBE reads the same both ways, so the place
    // of the zero byte is what shows the order.
    EXPECT_EQ(color.value, (std::vector<std::uint8_t>{0xBE, 0x7D, 0xBE, 0x00}));
    EXPECT_EQ(color.color(), 0x00BE7DBEu);
    auto font = PresParam::makeText(PP_FONTNAMESIZE, "14.Times New Roman Bold");
    // The text has 23 characters and the stored value one byte more.
    EXPECT_EQ(font.value.size(), 24u); // with its NUL
    EXPECT_EQ(font.text(), "14.Times New Roman Bold");
    EXPECT_EQ(font.color(), std::nullopt);
}

} // namespace
