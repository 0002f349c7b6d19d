// The export body as the hub reads it: commas separate, white space around each value goes.

#include "game/promo/PromotionExport.h"

#include <gtest/gtest.h>

#include <string>

namespace th {
namespace {

struct ExportCase {
    std::string body;
    size_t pieces;
    std::string poster, store, name; // expected when complete
};

TEST(PromotionExportTest, SplitsAtCommasAndTrimsTheFirstThreeValues) {
    const ExportCase cases[] = {
        {"http://h/p.png,market://x,Ridge Run", 3, "http://h/p.png", "market://x", "Ridge Run"},
        {"  http://h/p.png ,\tmarket://x , Ridge Run  \r\n", 3, "http://h/p.png", "market://x", "Ridge Run"},
        {"p,s,n,extra", 4, "p", "s", "n"},
        {",,", 3, "", "", ""},
        // Three cells instead of one come out tab-separated: one piece, no pop-up.
        {"http://h/p.png\tmarket://x\tRidge Run\n", 1, "", "", ""},
        {"poster,store", 2, "", "", ""},
    };
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.body);
        const PromotionExport exported = ReadPromotionExport(c.body);
        EXPECT_EQ(exported.pieces.size(), c.pieces);
        EXPECT_EQ(exported.complete(), c.pieces >= 3);
        EXPECT_EQ(exported.texturelinkURL, c.poster);
        EXPECT_EQ(exported.applinkURL, c.store);
        EXPECT_EQ(exported.marketingAppName, c.name);
    }
}

} // namespace
} // namespace th
