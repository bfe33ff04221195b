// A program of its own: the process's store is made at the first font, so
// each test here points it at a scratch folder before that.
#include "gfx/font_facts_store.h"
#include "gfx/gfx.h"
#include "gfx/kept_font_facts.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

using namespace std::chrono_literals;

TEST(KeptFontFacts, ServeTheNextStartAndAreCorrectedByTheCheck) {
    qvtest::ScratchDir dir;
    setenv("XDG_CACHE_HOME", dir.path().c_str(), 1);
    const std::string file = gfx::FontFactsStore::defaultFile();
    ASSERT_EQ(file, (dir.path() / "quorvex/font-facts").string());

    // What an earlier run measured, except one font whose facts went stale
    // in a way the stamp could not see.
    gfx::FontFacts real = gfx::measureFont("9.WarpSans");
    gfx::FontFacts stale = real;
    stale.ascent += 5;
    stale.height += 5;
    stale.loadedFamily = "Gone Sans";
    // And facts no font of its size could have, in a file that is otherwise
    // well formed: that font is measured instead of laid out from them.
    gfx::FontFacts absurd = gfx::measureFont("12.Helv");
    const gfx::FontFacts helv = absurd;
    absurd.ascent = absurd.height = absurd.maxCharWidth = 30000;
    {
        gfx::FontFactsStore earlier(file, gfx::FontFactsStore::currentStamp());
        earlier.put("9.WarpSans", stale);
        earlier.put("12.Helv", absurd);
        ASSERT_TRUE(earlier.save());
    }
    gfx::Font measured = gfx::Font::fromName("12.Helv");
    EXPECT_EQ(measured.ascent(), helv.ascent);
    EXPECT_EQ(measured.maxCharWidth(), helv.maxCharWidth);

    // Served without measuring; the check then measures it again.
    gfx::Font font = gfx::Font::fromName("9.WarpSans");
    EXPECT_EQ(font.ascent(), stale.ascent);
    EXPECT_EQ(font.familyName(), "Gone Sans");
    // The monospace font was not kept: measured here, and kept from now on.
    gfx::prepareDefaultFonts();
    ASSERT_TRUE(gfx::keptFontFactsChecked(30s)) << "the check did not end within 30 s";

    gfx::FontFactsStore next(file, gfx::FontFactsStore::currentStamp());
    EXPECT_EQ(next.find("9.WarpSans"), real);
    EXPECT_EQ(next.find("10.System VIO"), gfx::measureFont("10.System VIO"));
    EXPECT_EQ(gfx::Font::monospace().familyName(), "DejaVu Sans Mono");
}
