// The cross-promotion posters in the shipped menu, fed by a loopback server over real HTTP:
// the promoted game's pop-up, the rotating poster, and the sync that runs off the frame.

#include "PlayerTest.h"
#include "PublishedSpreadsheet.h"
#include "SamplePoster.h"
#include "WaitFor.h"

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/TextureDecoder.h"
#include "game/menu/MainMenuPanel.h"
#include "game/menu/MarketingPanel.h"
#include "game/menu/UIManager.h"
#include "game/services/GoogleMobileAdsDemoScript.h"
#include "game/state/PrefKeys.h"

#include <map>
#include <set>

namespace th::test {
namespace {

constexpr const char* kPromoted = "market://details?id=com.example.promoted";
const std::string kPopUp = "Canvas/MarketingPanel";
const std::string kPopUpPoster = "Canvas/MarketingPanel/Box/Poster";
const std::string kPoster = "Canvas/MainMenuPanel/Box/Poster";
const std::string kExport = "/export";

// Decodes a PNG to raw pixel bytes so that posters can be compared by content, not by texture
// handle. A failed decode is reported as a test failure and gives an empty vector, so missing
// pixels are not dereferenced.
std::vector<uint8_t> Pixels(const std::string& png) {
    DecodedTexture decoded = DecodeTexture({reinterpret_cast<const uint8_t*>(png.data()), png.size()});
    EXPECT_TRUE(decoded.texture) << decoded.error;
    return decoded.texture ? *decoded.texture.pixels() : std::vector<uint8_t>{};
}

// Level and whole text must both match. The result is a number rather than a yes or no, so a test
// expecting 1 also fails when a line is logged twice.
int Count(const LogCapture& log, LogLevel level, const std::string& text) {
    int n = 0;
    for (const LogLine& line : log.Lines()) n += line.level == level && line.text == text;
    return n;
}

// Points the promotion settings at a loopback server before the test body starts the game, then
// lets each test serve its feeds, call StartUp and ask the hub for the data. Three clocks are at
// work: Seconds moves game time, Until runs frames with game time stopped, and the server answers
// in real time on its own.
class PosterTest : public PlayerTest {
protected:
    PosterTest() {
        Settings::Set("promo.exportAddress", server.Url(kExport + "?output=tsv"));
        Settings::Set("promo.feedHost", server.base());
        Settings::Set("promo.spreadsheetId", std::string(kSpreadsheetId));
        // A clock before the fetch is due: each test asks for the data itself, in the scene it wants.
        FirebaseInit::clock = [] { return LocalDateTime{2020, 8, 10, 0, 0, 0}; };
    }
    // A sync still waiting on the network would log into a later test.
    ~PosterTest() override {
        // Aborting comes first so that requests still open end and their workers can return; the
        // wait would otherwise sit out the network. This body runs before the members are
        // destroyed, so a worker that is finishing still finds the server and the log in place.
        WebRequest::AbortAll();
        EXPECT_TRUE(WaitFor([] { return BackgroundWorkRunning() == 0; }));
    }

    GoogleMobileAdsDemoScript& Hub() { return *GoogleMobileAdsDemoScript::Instance; }
    MainMenuPanel& Menu() { return *UIManager::manager->mainMenuPanel; }
    // Looked up again on each call, because several tests reopen the menu scene and a reference
    // kept from before would belong to the old menu.
    RawImage& PosterImage() { return *Find<RawImage>(kPoster); }
    bool PosterShown() { return Find<RawImage>(kPoster)->gameObject().activeSelf(); }

    void ServeExport(const std::string& body) { server.Serve(kExport, {200, "text/tab-separated-values", body, {}}); }
    void ServePoster(const std::string& target, const std::string& name) {
        server.Serve(target, {200, "image/png", SamplePoster(name), {}});
    }
    // Frames at time scale 0 until `done` holds: routines waiting on the network go on, game
    // time and clips stand still. Bounded by wall-clock time, never by a frame count.
    ::testing::AssertionResult Until(const std::function<bool()>& done) {
        // With game time stopped, a slow download cannot use up a poster's 3 s or a clip's length,
        // so tests can count seconds from the moment this returns.
        Time::SetTimeScale(0);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end) {
            Step();
            // Gives the network real time to make progress; without the pause the loop would only
            // spin through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Reached on success and on time-out alike, so a later Seconds call moves game time again
        // in both cases.
        Time::SetTimeScale(1);
        // The condition is evaluated once more here, so it must give the same answer when asked
        // twice and must not change what it looks at.
        return done() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "timed out";
    }
    // From GetData to the first rotating poster: the sync starts 1 s after the request.
    void UntilFirstPoster() {
        // The sync's 1 s delay is game time, which Until holds still. The 1.05 s of frames
        // therefore has to come first, or the wait for the poster would time out.
        Hub().GetData();
        Seconds(1.05, 1.0 / 60);
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // own checks still run afterwards.
        ASSERT_TRUE(Until([&] { return PosterShown(); }));
    }

    // Matches by prefix because the reason that follows it differs from one failure to the next.
    bool SyncFailed() const {
        for (const LogLine& line : log.Lines())
            if (line.text.starts_with("Failed to sync with google data: ")) return true;
        return false;
    }

    LoopbackServer server;
    LogCapture log;
};

// The body splits at its commas into four pieces. The first three lose the spaces, tabs and line
// ends around them, while the space inside "Promoted Game" stays; the fourth is counted in
// splitedString but used for nothing checked here.
TEST_F(PosterTest, ThePopUpShowsOverTheMenuWithTrimmedValuesAndOpensThePromotedGame) {
    // Built with Format: GCC 12 misreads a chain of string concatenations at -O3.
    ServeExport(Format(" {0} ,\t {1} \r\n, Promoted Game \n,ignored", server.Url("/promo.png"), kPromoted));
    ServePoster("/promo.png", "canyon-hauler");
    StartUp();
    Hub().GetData();
    ASSERT_TRUE(Until([&] { return bool(Hub().marketingTexture); }));
    EXPECT_EQ(Hub().texturelinkURL, server.Url("/promo.png"));
    EXPECT_EQ(Hub().applinkURL, kPromoted);
    EXPECT_EQ(Hub().marketingAppName, "Promoted Game");
    EXPECT_EQ(Hub().splitedString.size(), 4u);
    EXPECT_EQ(Find<RawImage>(kPopUpPoster)->texture, Hub().marketingTexture);
    // Until kept clips still, so half a second of game time has to pass before the pop-up's
    // visibility is checked, and again after the tap that closes it.
    Seconds(0.5, 1.0 / 60);
    EXPECT_TRUE(Showing(kPopUp));

    ASSERT_TRUE(Tap(kPopUpPoster));
    EXPECT_EQ(opener->opened(), std::vector<std::string>{kPromoted});
    Seconds(0.5, 1.0 / 60);
    EXPECT_FALSE(Showing(kPopUp));
}

// The click count is read once the pop-up is up, so the difference covers the close button alone.
// The empty opener list shows that closing does not count as a tap on the poster.
TEST_F(PosterTest, ThePopUpsCloseButtonClosesItWithTheClickSound) {
    ServeExport(server.Url("/promo.png") + "," + kPromoted + ",Promoted");
    ServePoster("/promo.png", "canyon-hauler");
    StartUp();
    Hub().GetData();
    ASSERT_TRUE(Until([&] { return bool(Hub().marketingTexture); }));
    Seconds(0.5, 1.0 / 60);
    int clicks = ClickSounds();
    TapAndWait(kPopUp + "/Box/Back");
    EXPECT_FALSE(Showing(kPopUp));
    EXPECT_EQ(ClickSounds() - clicks, 1);
    EXPECT_TRUE(opener->opened().empty());
}

// One export reply that must not lead to a pop-up, with the traces it should leave. The address
// placeholder is needed because the server's address is known only once the fixture exists, after
// these values are built.
struct ExportCase {
    const char* name;
    std::string body; // "{poster}" is the poster's address on the server
    int status;
    int posterStatus;
    bool posterRequested;
    std::vector<std::string> lines; // expected log lines, "I " info or "W " warning; "{poster}" as above
    std::string posterBody = {}; // served as the poster, with status 200, instead of the sample image
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the parameter as raw bytes.
void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }

// Adds the case parameter to the poster fixture, so each case gets a server, settings and log of
// its own.
class NoPopUpTest : public PosterTest, public ::testing::WithParamInterface<ExportCase> {};

// Waits for proof that the case has run its course, then checks that nothing is shown. Checking at
// once would pass merely because the reply had not arrived yet.
TEST_P(NoPopUpTest, NoPopUpNowOrLater) {
    const ExportCase& c = GetParam();
    // Replaces the first placeholder only; 8 is the length of "{poster}". Text without one comes
    // back unchanged, as with the relative address in the refused case.
    auto withPoster = [&](std::string text) {
        if (auto at = text.find("{poster}"); at != std::string::npos)
            text.replace(at, 8, server.Url("/promo.png"));
        return text;
    };
    server.Serve(kExport, {c.status, "text/plain", withPoster(c.body), {}});
    // A body given in the case wins over posterStatus. The HTML page goes out as image/png with
    // status 200, so the request itself succeeds and only the decoding can fail.
    if (!c.posterBody.empty()) server.Serve("/promo.png", {200, "image/png", c.posterBody, {}});
    else if (c.posterStatus == 200) ServePoster("/promo.png", "canyon-hauler");
    else server.Serve("/promo.png", {c.posterStatus, "text/plain", "gone", {}});
    StartUp();
    Hub().GetData();
    ASSERT_TRUE(Until([&] {
        for (const std::string& line : c.lines)
            if (Count(log, line[0] == 'W' ? LogLevel::Warning : LogLevel::Info, withPoster(line.substr(2))) !=
                1)
                return false;
        if (!c.posterRequested) return true;
        // A poster that decodes is awaited as a texture in the hub. One that cannot decode never
        // gets there, so its single request on the server is taken as the sign instead.
        const bool posterDecodes = c.posterStatus == 200 && c.posterBody.empty();
        return posterDecodes ? bool(Hub().marketingTexture) : server.Hits("/promo.png") == 1;
    })) << "log lines or poster missing";
    // A further second of game time would bring out a pop-up that opens late. The exact request
    // count then also catches a poster fetched without need, or fetched twice.
    Seconds(1, 1.0 / 60);
    EXPECT_FALSE(Showing(kPopUp));
    EXPECT_EQ(server.Hits("/promo.png"), c.posterRequested ? 1 : 0);
}

// The empty first argument leaves the instantiation without a prefix, and the lambda at the end
// names each test after its case. GoogleTest needs those names to be unique and made of letters,
// digits or underscores. ThisGameItself is the one case whose poster loads properly: there the
// store address alone keeps the pop-up away.
INSTANTIATE_TEST_SUITE_P(
    , NoPopUpTest,
    ::testing::Values(
        ExportCase{"ThisGameItself",
                   "{poster},market://details?id=com.trailhaul.quadcargo,Trailhaul",
                   200,
                   200,
                   true,
                   {}},
        ExportCase{
            "TabSeparatedValues",
            "{poster}\tmarket://x\tX\n",
            200,
            200,
            false,
            {"W The promoted-game export holds 1 comma-separated value(s) instead of poster, store page "
             "and name; no pop-up"}},
        ExportCase{
            "TwoValues",
            "{poster},market://x",
            200,
            200,
            false,
            {"W The promoted-game export holds 2 comma-separated value(s) instead of poster, store page "
             "and name; no pop-up"}},
        ExportCase{"AnExportThatFails",
                   "gone",
                   404,
                   200,
                   false,
                   {"I Error : HTTP/1.1 404 Not Found", "I Not Connected"}},
        ExportCase{"APosterThatFails",
                   "{poster},market://x,X",
                   200,
                   404,
                   true,
                   {"W error:HTTP/1.1 404 Not Found (poster {poster})"}},
        ExportCase{"APosterThatIsNotAnImage",
                   "{poster},market://x,X",
                   200,
                   200,
                   true,
                   {"W error:The image cannot be read: unknown image type (poster {poster})"},
                   "<html>Sign in</html>"},
        ExportCase{"APosterAddressThatIsRefused",
                   "posters/promo.png,market://x,X",
                   200,
                   200,
                   false,
                   {"W error:Refused before connecting: not an absolute http or https address (poster "
                    "posters/promo.png)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The start-up screen asks for the data, so the promoted poster mostly arrives before there is a
// menu: it waits for the run's first menu and shows there, once.
TEST_F(PosterTest, APopUpImageThatArrivesBeforeTheFirstMenuShowsWhenTheMenuOpensAndNotAgain) {
    ServeExport(server.Url("/promo.png") + "," + kPromoted + ",Promoted");
    ServePoster("/promo.png", "canyon-hauler");
    ASSERT_TRUE(engine().OpenScene("Startup"));
    Step();
    Hub().GetData();
    ASSERT_TRUE(Until([&] { return bool(Hub().marketingTexture); }));
    // Guards the premise: had the menu opened by now, the rest would test the ordinary order of
    // events and still pass.
    ASSERT_EQ(engine().activeScene().name(), "Startup") << "the image came after the menu opened";
    ASSERT_TRUE(UntilSceneWithWorkers("Splash"));
    Seconds(0.5, 1.0 / 60);
    EXPECT_TRUE(Showing(kPopUp));
    EXPECT_EQ(Find<RawImage>(kPopUpPoster)->texture, Hub().marketingTexture);

    // The pop-up is closed by hand before the menu is opened again, so its absence afterwards
    // means it was not shown a second time, and the request count shows the image was not fetched
    // again either.
    TapAndWait(kPopUp + "/Box/Back");
    ASSERT_TRUE(engine().OpenScene("Splash"));
    Seconds(1, 1.0 / 60);
    EXPECT_FALSE(Showing(kPopUp)) << "a later menu shows the pop-up again";
    EXPECT_EQ(server.Hits("/promo.png"), 1);
}

// StartUp has already opened the run's first menu, so an image that arrives in the mission has
// missed its one chance. The way back through Loading_Home opens a second menu, which must stay
// without the pop-up.
TEST_F(PosterTest, APopUpImageThatArrivesDuringAMissionIsNeverShown) {
    ServeExport(server.Url("/promo.png") + "," + kPromoted + ",Promoted");
    ServePoster("/promo.png", "canyon-hauler");
    StartUp();
    // Mission 2 is unlocked and selected before the Loading scene opens, and the game mode names
    // the scene that the test then waits for.
    Prefs::SetInt(keys::MissionUnlock(2), 1);
    Prefs::SetInt(keys::Mission, 2);
    Prefs::SetString(keys::GameMode, "Day");
    ASSERT_TRUE(engine().OpenScene("Loading"));
    ASSERT_TRUE(UntilScene("Day", 5));
    Hub().GetData();
    ASSERT_TRUE(Until([&] { return bool(Hub().marketingTexture); }));
    ASSERT_TRUE(engine().OpenScene("Loading_Home"));
    ASSERT_TRUE(UntilScene("Splash", 5));
    Seconds(1, 1.0 / 60);
    EXPECT_FALSE(Showing(kPopUp));
}

TEST_F(PosterTest, TheRotatingPosterChangesEveryThreeSecondsAfterItsImageAndAReloadedMenuShowsItAtOnce) {
    PublishSpreadsheet(server, {PlayStore({{"Solo", "market://solo", server.Url("/solo.png")}})});
    ServePoster("/solo.png", "jungle-ferry");
    StartUp();
    EXPECT_FALSE(PosterShown());
    UntilFirstPoster();
    EXPECT_EQ(PosterImage().texture, Hub().randomGameTexture);
    EXPECT_EQ(Menu().posterLink, "market://solo");
    EXPECT_EQ(server.Hits("/solo.png"), 1);

    // The poster came up with game time stopped, so 2.8 s is still inside its 3 s.
    Seconds(2.8, 1.0 / 60);
    EXPECT_TRUE(Hub().randomGameTexture) << "a poster stays 3 s";
    // A list of one game comes round to the same poster every cycle: the hub lets go of it for
    // the frame of each new pick, and brings it back from memory, not from the server.
    const Texture first = PosterImage().texture;
    int picks = 0;
    for (int frame = 0; frame < 10 * 60; ++frame) {
        // A pick shows as a frame that starts with a texture in the hub and ends without one. The
        // menu's own image is checked in each frame and must keep the old texture through that
        // gap, so the player sees no blank poster.
        const bool before = bool(Hub().randomGameTexture);
        Step();
        picks += before && !Hub().randomGameTexture;
        ASSERT_EQ(PosterImage().texture, first);
    }
    EXPECT_GE(picks, 3);
    EXPECT_EQ(Hub().randomGameTexture, first);
    EXPECT_EQ(server.Hits("/solo.png"), 1) << "a poster shown again was downloaded again";

    // The new menu has to take over the hub's current poster and link within three frames, without
    // waiting for the next pick.
    ASSERT_TRUE(engine().OpenScene("Splash"));
    Step(3);
    EXPECT_TRUE(PosterShown());
    EXPECT_EQ(PosterImage().texture, Hub().randomGameTexture);
    EXPECT_EQ(Menu().posterLink, "market://solo");
}

TEST_F(PosterTest, ThePostersLinkIsAlwaysTheShownGamesEvenWhileTheNextLoads) {
    // Two samples that look different, keyed by store link, so the pixels on screen tell which
    // game is shown whatever the hub says.
    const std::map<std::string, std::string> posters{{"market://a", "snow-plough-rush"},
                                                     {"market://b", "night-freight"}};
    std::map<std::string, std::vector<uint8_t>> pixels;
    for (auto& [link, name] : posters)
        pixels[link] = Pixels(SamplePoster(name));
    PublishSpreadsheet(server, {PlayStore({{"A", "market://a", server.Url("/a.png")},
                                           {"B", "market://b", server.Url("/b.png")}})});
    ServePoster("/a.png", posters.at("market://a"));
    // B's poster takes a while, so taps and frames fall inside its download.
    server.Trickle("/b.png", SamplePoster(posters.at("market://b")), std::chrono::milliseconds(1));
    // A fixed seed makes the order of picks repeatable; the loop below still runs until both games
    // have been seen.
    Random::InitState(3);
    StartUp();
    UntilFirstPoster();

    std::set<std::string> shown;
    int tapsDuringDownloads = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Ends once both posters have been shown and two taps have landed during downloads, or after
    // 20 s of real time. The two checks after the loop tell these outcomes apart.
    while ((shown.size() < 2 || tapsDuringDownloads < 2) && std::chrono::steady_clock::now() < end) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::string& link = Menu().posterLink;
        // Comes before the lookup by index, which would insert an empty entry for an unknown link
        // and blur the failure.
        ASSERT_TRUE(pixels.contains(link)) << link;
        // Checked after each frame, so the image and the link have to change together; a link
        // switched when the next download starts would fail here.
        ASSERT_EQ(*PosterImage().texture.pixels(), pixels[link]) << "the image shown is not " << link << "'s";
        shown.insert(link);
        // While the hub holds no texture the next game is picked but its poster is not there yet.
        // A tap at that point must open the game still on screen.
        if (!Hub().randomGameTexture && tapsDuringDownloads < 2) {
            ASSERT_TRUE(Tap(kPoster));
            EXPECT_EQ(opener->opened().back(), link);
            ++tapsDuringDownloads;
        }
    }
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(tapsDuringDownloads, 2);
}

TEST_F(PosterTest, AFailedPosterDownloadStopsTheRotationForTheRun) {
    PublishSpreadsheet(server, {PlayStore({{"Good", "market://good", server.Url("/good.png")},
                                           {"Gone", "market://gone", server.Url("/gone.png")}})});
    ServePoster("/good.png", "jungle-ferry");
    server.Serve("/gone.png", {404, "text/plain", "gone", {}});
    // A seed whose first pick is the good poster.
    Random::InitState(1);
    StartUp();
    UntilFirstPoster();
    // Makes sure the seed still does its job: the rest needs a good poster on the menu before the
    // failing one is picked.
    ASSERT_EQ(Menu().posterLink, "market://good");
    const Texture last = PosterImage().texture;
    const std::string warning = "error:HTTP/1.1 404 Not Found (poster " + server.Url("/gone.png") + ")";
    // The good poster comes round from memory until the other game is picked.
    for (int i = 0; i < 600 && Count(log, LogLevel::Warning, warning) == 0; ++i) {
        // Moves 0.1 s of game time per round, up to 60 s in all, to bring on new picks, while the
        // short sleep gives the failing request real time to finish.
        Seconds(0.1, 1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(Count(log, LogLevel::Warning, warning), 1);
    EXPECT_EQ(server.Hits("/good.png"), 1);
    // Ten seconds would hold three more picks if the rotation went on. The request count staying
    // at 1 shows it has stopped.
    Seconds(10, 1.0 / 60);
    EXPECT_EQ(server.Hits("/gone.png"), 1);
    // The hub has let go of its texture for the failed pick, while the menu keeps the last good
    // poster together with its link. A newly opened menu has only the hub to ask, and so shows
    // none.
    EXPECT_FALSE(Hub().randomGameTexture);
    EXPECT_TRUE(PosterShown());
    EXPECT_EQ(PosterImage().texture, last);
    EXPECT_EQ(Menu().posterLink, "market://good");

    ASSERT_TRUE(engine().OpenScene("Splash"));
    Seconds(1, 1.0 / 60);
    EXPECT_FALSE(PosterShown()) << "a reloaded menu gets no poster";
}

TEST_F(PosterTest, AGameWithoutAPosterAddressRequestsNothingAndShowsNoPoster) {
    // The blank address is left out of the feed altogether, so this game's row has a name and a
    // store link but no third cell.
    PublishSpreadsheet(server, {PlayStore({{"Blank", "market://blank", ""}})});
    StartUp();
    Hub().GetData();
    Seconds(1.05, 1.0 / 60);
    // Waits for the pick rather than for an image, since no image will come. The 5 s that follow
    // are longer than one 3 s turn.
    ASSERT_TRUE(Until([&] { return Hub().randomGame.has_value(); }));
    Seconds(5, 1.0 / 60);
    EXPECT_EQ(Hub().randomGame->randomGameUrl, "market://blank");
    EXPECT_FALSE(PosterShown());
    EXPECT_FALSE(Hub().randomGameTexture);
}

TEST_F(PosterTest, FramesKeepRunningWhileTheFeedHostSaysNothing) {
    // A server of its own, held by pointer, so that the test can destroy it halfway while the
    // fixture's server lives on.
    auto silent = std::make_unique<LoopbackServer>();
    silent->NoAnswer(WorksheetsPath());
    Settings::Set("promo.feedHost", silent->base());
    StartUp();
    Hub().GetData();
    Seconds(1.05, 1.0 / 60);
    ASSERT_TRUE(WaitFor([&] { return silent->Hits(WorksheetsPath()) == 1; }));
    const uint64_t before = Time::FrameCount();
    Seconds(5, 1.0 / 60);
    // 5 s at 60 frames a second is 300 frames, all run while the request is still unanswered; a
    // sync on the frame's own thread would have held them up.
    EXPECT_EQ(Time::FrameCount() - before, 300u);
    EXPECT_TRUE(Hub().gameURL.gameURL.empty());
    EXPECT_FALSE(SyncFailed()) << "the sync is still waiting";

    // Taking the server away breaks the open connection, which turns the endless wait into a
    // failure that the sync logs.
    silent.reset();
    EXPECT_TRUE(Until([&] { return SyncFailed(); }));
}

TEST_F(PosterTest, WithoutInternetASecondAfterTheRequestThereIsNoSync) {
    PublishSpreadsheet(server, {PlayStore({{"Solo", "market://solo", server.Url("/solo.png")}})});
    ServeExport("");
    StartUp();
    Hub().GetData();
    // The network goes away after the request and comes back only after 1.5 s, so the check made
    // at the 1 s mark finds none. The export does not depend on that check and is still fetched.
    Reachability::Force(NetworkReach::None);
    Seconds(1.5, 1.0 / 60);
    Reachability::Force(NetworkReach::Local);
    ASSERT_TRUE(WaitFor([&] { return server.Hits(kExport) == 1; })) << "the export is still requested";
    // One more second with the network back shows that the sync was dropped, not merely put off.
    Seconds(1, 1.0 / 60);
    EXPECT_EQ(server.Hits(WorksheetsPath()), 0);
    EXPECT_FALSE(Hub().randomGame);
}

TEST_F(PosterTest, WithoutTheAddressSettingsThePostersAreOffAndTheLogSaysSo) {
    // Undoes what the constructor set, before the game starts. The feed host stays set, so a
    // missing spreadsheet id is enough to switch off the rotating poster. Each log line is
    // expected once over the two seconds.
    Settings::Set("promo.exportAddress", std::string());
    Settings::Set("promo.spreadsheetId", std::string());
    StartUp();
    Hub().GetData();
    Seconds(2, 1.0 / 60);
    EXPECT_EQ(Count(log, LogLevel::Info,
                    "No promoted-game export address (setting promo.exportAddress): no pop-up poster"),
              1);
    EXPECT_EQ(Count(log, LogLevel::Info,
                    "No game list spreadsheet (settings promo.feedHost, promo.spreadsheetId): no rotating poster"),
              1);
    EXPECT_FALSE(SyncFailed());
    EXPECT_EQ(server.Hits(kExport), 0);
    EXPECT_FALSE(PosterShown());
}

} // namespace
} // namespace th::test
