// TakeIntAndSet: a purchase takes the coins and sets what was bought in one transaction, so a
// save never holds the one without the other.

#include "PrefsFixture.h"

namespace th {
namespace {

using PrefsPurchaseTest = PrefsFolderTest;

TEST_F(PrefsPurchaseTest, PaysAndDeliversTogetherOrNotAtAll) {
    struct Case {
        const char* name;
        int32_t balance;
        PrefsTake result;
        int32_t balanceAfter;
        bool delivered;
    };
    for (Case c : {Case{"exactly enough", 8000, PrefsTake::Taken, 0, true},
                   Case{"more than enough", 9000, PrefsTake::Taken, 1000, true},
                   Case{"one short", 7999, PrefsTake::TooFew, 7999, false}}) {
        const std::string path = Path(std::string(c.name) + ".db");
        {
            std::unique_ptr<Prefs> prefs = OpenClean(path);
            ASSERT_TRUE(prefs->WriteInt("GameCoins", c.balance));
            EXPECT_EQ(prefs->TakeFromIntAndSet("GameCoins", 8000, "CurrentBike_2", 1), c.result) << c.name;
        }
        std::unique_ptr<Prefs> reopened = OpenClean(path);
        EXPECT_EQ(reopened->ReadInt("GameCoins"), c.balanceAfter) << c.name;
        EXPECT_EQ(reopened->Contains("CurrentBike_2"), c.delivered) << c.name;
    }
}

// The second write refused inside the transaction: the coins taken before it are given back.
TEST_F(PrefsPurchaseTest, AFailedDeliveryTakesNoCoins) {
    const std::string path = Path("prefs.db");
    std::unique_ptr<Prefs> prefs = OpenClean(path);
    ASSERT_TRUE(prefs->WriteInt("GameCoins", 9000));
    Sql(path, "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'CurrentBike_2' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    {
        LogCapture log;
        EXPECT_EQ(prefs->TakeFromIntAndSet("GameCoins", 8000, "CurrentBike_2", 1), PrefsTake::Failed);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not save preference \"GameCoins\": refused"));
    }
    EXPECT_TRUE(prefs->Unsaved());
    EXPECT_EQ(prefs->ReadInt("GameCoins"), 9000);
    EXPECT_FALSE(prefs->Contains("CurrentBike_2"));
}

} // namespace
} // namespace th
