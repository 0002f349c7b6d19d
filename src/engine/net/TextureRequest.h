#pragma once
// An image download: a WebRequest whose body is decoded into a Texture on a worker thread, so
// neither the transfer nor the decoding holds up a frame.
//     auto request = TextureRequest::Get(posterAddress);
//     co_await request;
//     if (request->result() == WebResult::Success) image.texture = request->texture();
//     else Log::Warning("error:" + request->error());
//
// The results are those of WebRequest, plus DataProcessingError for a body that is not an
// image within the limits (see TextureDecoder.h); a 30,000 x 30,000 header is refused before
// any pixel memory is taken. Dropping the last shared_ptr aborts the download.

#include "engine/core/Task.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Texture.h"
#include "engine/ui/TextureDecoder.h"

#include <memory>
#include <string>

namespace th {

struct TextureRequestSettings {
    // A poster is a few hundred kilobytes; a body above this cap is not read.
    WebRequestSettings request = [] {
        WebRequestSettings s;
        s.maxBodyBytes = size_t(4) << 20;
        return s;
    }();
    TextureLimits limits;
};

class TextureRequest {
public:
    static std::shared_ptr<TextureRequest> Get(std::string url, TextureRequestSettings settings = {});

    ~TextureRequest();
    TextureRequest(const TextureRequest&) = delete;
    TextureRequest& operator=(const TextureRequest&) = delete;

    bool IsDone() const;
    // InProgress, empty and empty until IsDone().
    WebResult result() const;
    const std::string& error() const;
    // The image; empty unless the result is Success.
    const Texture& texture() const;

    struct Outcome {
        WebResult result = WebResult::InProgress;
        std::string error;
        Texture texture;
    };

private:
    TextureRequest(std::shared_ptr<WebRequest> download, std::shared_ptr<Task<Outcome>> decoding);

    std::shared_ptr<WebRequest> download_;
    std::shared_ptr<Task<Outcome>> decoding_;
};

} // namespace th
