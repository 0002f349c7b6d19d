// The run's poster cache against a loopback server: what it downloads, what it keeps, and what
// it lets go when its bound is reached.

#include "GameFixture.h"
#include "LoopbackServer.h"
#include "SamplePoster.h"
#include "WaitFor.h"

#include "game/promo/PosterCache.h"

#include <gtest/gtest.h>

namespace th::test {
namespace {

// A sample poster is 480 x 320 RGBA.
constexpr size_t kPosterBytes = 480 * 320 * 4;

class PosterCacheTest : public ::testing::Test {
protected:
    PosterCacheTest() {
        for (const char* name : {"a", "b", "c"})
            server.Serve(Path(name), {200, "image/png", SamplePoster("night-freight"), {}});
    }
    static std::string Path(const std::string& name) { return "/" + name + ".png"; }
    // Asks the cache for the poster and waits until it is there (or has failed).
    std::shared_ptr<PosterCache::Load> Loaded(PosterCache& cache, const std::string& name) {
        auto load = cache.Get(server.Url(Path(name)));
        EXPECT_TRUE(WaitFor([&] { return load->IsDone(); })) << name;
        return load;
    }

    LoopbackServer server;
};

TEST_F(PosterCacheTest, AnAddressIsDownloadedOnceAndSharedWhileItsDownloadIsUnderWay) {
    PosterCache cache;
    auto first = cache.Get(server.Url("/a.png"));
    auto second = cache.Get(server.Url("/a.png"));
    ASSERT_TRUE(WaitFor([&] { return first->IsDone() && second->IsDone(); }));
    ASSERT_TRUE(first->texture()) << first->error();
    EXPECT_EQ(second->texture(), first->texture());

    auto again = cache.Get(server.Url("/a.png"));
    EXPECT_TRUE(again->IsDone()) << "a kept poster is there at once";
    EXPECT_EQ(again->texture(), first->texture());
    EXPECT_TRUE(again->error().empty());
    EXPECT_EQ(server.Hits("/a.png"), 1);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Bytes(), kPosterBytes);
}

TEST_F(PosterCacheTest, AFailedDownloadIsNotKeptAndIsTriedAgain) {
    PosterCache cache;
    server.Serve("/a.png", {404, "text/plain", "gone", {}});
    auto failed = Loaded(cache, "a");
    EXPECT_FALSE(failed->texture());
    EXPECT_EQ(failed->error(), "HTTP/1.1 404 Not Found");

    server.Serve("/a.png", {200, "image/png", SamplePoster("night-freight"), {}});
    auto retried = Loaded(cache, "a");
    EXPECT_TRUE(retried->texture()) << retried->error();
    EXPECT_EQ(server.Hits("/a.png"), 2);
}

TEST_F(PosterCacheTest, ThePosterUsedLongestAgoGoesWhenTheBoundIsReached) {
    PosterCache cache(2 * kPosterBytes);
    const Texture a = Loaded(cache, "a")->texture();
    Loaded(cache, "b");
    EXPECT_EQ(Loaded(cache, "a")->texture(), a) << "a is kept, and now used after b";
    Loaded(cache, "c");
    Loaded(cache, "a"); // c is kept now, and b, used longest ago, has gone
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(cache.Bytes(), 2 * kPosterBytes);
    Loaded(cache, "b");
    EXPECT_EQ(server.Hits("/a.png"), 1);
    EXPECT_EQ(server.Hits("/b.png"), 2);
    EXPECT_EQ(server.Hits("/c.png"), 1);

    PosterCache small(kPosterBytes - 1);
    Loaded(small, "c");
    Loaded(small, "c");
    EXPECT_EQ(small.Count(), 0u) << "a poster larger than the bound is not kept";
    EXPECT_EQ(server.Hits("/c.png"), 3);
}

} // namespace
} // namespace th::test
