// Downloaded images: decoding within size limits, and the download that decodes off the frame.

#include "engine/net/TextureRequest.h"
#include "engine/ui/TextureDecoder.h"

#include "LoopbackServer.h"
#include "WaitFor.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstring>
#include <string>
#include <vector>

namespace th::test {
namespace {

// A real PNG of w x h pixels whose first pixel is `red`.
std::string Png(int w, int h, uint8_t red = 200) {
    // Four bytes a pixel, each 90 except the very first, so byte 0 of a decoded image can be told
    // from the rest.
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 90);
    rgba[0] = red;
    std::string out;
    // The encoder hands its output to the callback, possibly in several pieces, so each one is
    // appended. The lambda captures nothing, because it has to convert to a plain function
    // pointer, and reaches the string through the context argument. The last argument is the
    // length of a row in bytes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) { static_cast<std::string*>(context)->append((char*)data, size); },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

// Only the start of a PNG: a header announcing w x h pixels and a few bytes of data.
std::string PngHeader(uint32_t w, uint32_t h) {
    // PNG stores its numbers with the highest byte first: be(13) gives the bytes 0, 0, 0, 13.
    auto be = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    std::string png = "\x89PNG\r\n\x1a\n";
    // 13 is the length of the header data: 4 bytes of width, 4 of height and 5 more. Those 5 are
    // given with an explicit length because they contain zero bytes, at which a plain C string
    // would end. The checksum field is simply zero.
    png += be(13) + "IHDR" + be(w) + be(h) + std::string("\x08\x06\x00\x00\x00", 5) + be(0);
    png += be(4) + "IDAT" + "\x78\x9c\x00\x00" + be(0);
    return png;
}

// The span points into the string and owns nothing, so the string must outlive it. Callers
// therefore pass a named string, not the result of Png directly.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(TextureDecoder, AWholeImageDecodesToItsPixels) {
    const std::string png = Png(5, 3, 17);
    DecodedTexture decoded = DecodeTexture(Bytes(png));
    ASSERT_TRUE(decoded.texture) << decoded.error;
    EXPECT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.texture.width(), 5);
    EXPECT_EQ(decoded.texture.height(), 3);
    // The other bytes are 90, so finding 17 here also shows that the rows were not flipped and
    // that red comes first.
    EXPECT_EQ((*decoded.texture.pixels())[0], 17);
}

TEST(TextureDecoder, BadAndOversizedImagesAreErrorsWithoutPixels) {
    // Each of the two cases with these limits breaks just one of them: 65x2 is too wide but has
    // only 130 pixels, while 40x40 fits both sides but has 1,600 pixels.
    TextureLimits small;
    small.maxWidth = 64;
    small.maxHeight = 64;
    small.maxPixels = 1000;
    const std::string whole = Png(40, 40);
    struct Case {
        const char* name;
        std::string bytes;
        TextureLimits limits;
        const char* says;
    };
    const Case cases[] = {
        {"empty", "", {}, "empty"},
        {"not an image", "<html>Sign in</html>", {}, "cannot be read"},
        // The decoder's own header check already refuses this one; ours refuses the next.
        {"a 30,000 x 30,000 header", PngHeader(30000, 30000), {}, "cannot be read"},
        {"a 10,000 x 10,000 header", PngHeader(10000, 10000), {}, "10000x10000 pixels, over the limit"},
        {"wider than the limit", Png(65, 2), small, "65x2"},
        {"more pixels than the limit", whole, small, "40x40"},
        {"cut short", whole.substr(0, whole.size() / 2), {}, "cannot be decoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedTexture decoded = DecodeTexture(Bytes(c.bytes), c.limits);
        EXPECT_FALSE(decoded.texture);
        EXPECT_NE(decoded.error.find(c.says), std::string::npos) << decoded.error;
    }
}

TEST(TextureRequestTest, ADownloadEndsAsATextureOrAsAnError) {
    LoopbackServer server;
    server.Serve("/poster.png", {200, "image/png", Png(8, 6), {}});
    server.Serve("/page.html", {200, "text/html", "<html></html>", {}});
    server.Serve("/huge.png", {200, "image/png", PngHeader(10000, 10000), {}});
    struct Case {
        const char* target;
        WebResult result;
        const char* says;
    };
    // A body that arrives but is no usable image ends as DataProcessingError, whatever content
    // type the server gave. The last path was not registered with the server, so it ends as a
    // ProtocolError with 404.
    const Case cases[] = {
        {"/poster.png", WebResult::Success, ""},
        {"/page.html", WebResult::DataProcessingError, "cannot be read"},
        {"/huge.png", WebResult::DataProcessingError, "10000x10000"},
        {"/missing.png", WebResult::ProtocolError, "404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        auto request = TextureRequest::Get(server.Url(c.target));
        ASSERT_TRUE(WaitFor([&] { return request->IsDone(); }));
        EXPECT_EQ(request->result(), c.result);
        // An empty says is found in any text, so for the poster this line checks nothing; the
        // result and the texture decide that case.
        EXPECT_NE(request->error().find(c.says), std::string::npos) << request->error();
        EXPECT_EQ(bool(request->texture()), c.result == WebResult::Success);
    }
    auto good = TextureRequest::Get(server.Url("/poster.png"));
    ASSERT_TRUE(WaitFor([&] { return good->IsDone(); }));
    EXPECT_EQ(good->texture().width(), 8);
    EXPECT_EQ(good->texture().height(), 6);
}

TEST(TextureRequestTest, ABodyOverTheCapIsNotReadAndDroppingARequestAbortsIt) {
    LoopbackServer server;
    // The 4,096 extra bytes put the body over the 1,024 byte cap however well the image itself
    // compresses.
    server.Serve("/big.png", {200, "image/png", Png(300, 300, 1) + std::string(4096, '\0'), {}});
    server.NoAnswer("/silent.png");
    TextureRequestSettings settings;
    settings.request.maxBodyBytes = 1024;
    auto capped = TextureRequest::Get(server.Url("/big.png"), settings);
    ASSERT_TRUE(WaitFor([&] { return capped->IsDone(); }));
    EXPECT_EQ(capped->result(), WebResult::DataProcessingError);
    EXPECT_NE(capped->error().find("larger than the limit"), std::string::npos) << capped->error();

    auto silent = TextureRequest::Get(server.Url("/silent.png"));
    // Waits until the server has seen the request, so that it is dropped while under way and not
    // before it was sent.
    ASSERT_TRUE(WaitFor([&] { return server.Hits("/silent.png") == 1; }));
    EXPECT_FALSE(silent->IsDone());
    EXPECT_EQ(silent->result(), WebResult::InProgress);
    // Letting go of the pointer is the whole cancellation; no abort is called on the request
    // itself.
    silent.reset();
    // The worker notices the abort within about a second and ends; AbortAll would wait for it.
    WebRequest::AbortAll();
}

} // namespace
} // namespace th::test
