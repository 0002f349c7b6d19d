/*
 * Chains two background jobs: a WebRequest fetches the bytes, and a second worker blocks on it,
 * decodes them and returns one Outcome. The getters read that Outcome only once the decoding task
 * is done and answer from constants until then. Destroying the request aborts the transfer, which
 * also releases the waiting worker, because an aborted request still finishes.
 */
#include "engine/net/TextureRequest.h"

#include <new>

namespace th {
namespace {

// The getters return these two by reference, so they live at namespace scope rather than as
// temporaries.
const std::string kNoText;
const Texture kNoTexture;

using Outcome = TextureRequest::Outcome;

// On the worker: waits for the transfer, then decodes what came.
Outcome Decode(const WebRequest& download, const TextureLimits& limits) {
    download.Wait();
    Outcome outcome;
    outcome.result = download.result();
    outcome.error = download.error();
    if (outcome.result != WebResult::Success) return outcome;
    try {
        DecodedTexture decoded = DecodeTexture(download.data(), limits);
        if (!decoded.texture) {
            outcome.result = WebResult::DataProcessingError;
            outcome.error = std::move(decoded.error);
        }
        // After a failed decode this moves an empty texture.
        outcome.texture = std::move(decoded.texture);
    } catch (const std::bad_alloc&) {
        outcome.result = WebResult::DataProcessingError;
        outcome.error = "Not enough memory to decode the image";
    }
    return outcome;
}

} // namespace

std::shared_ptr<TextureRequest> TextureRequest::Get(std::string url, TextureRequestSettings settings) {
    auto download = WebRequest::Get(std::move(url), settings.request);
    // The worker holds the download until it has read it; the request's own handle is what
    // lets dropping the request abort the transfer.
    auto decoding = RunInBackground([download, limits = settings.limits] { return Decode(*download, limits); });
    return std::shared_ptr<TextureRequest>(new TextureRequest(std::move(download), std::move(decoding)));
}

TextureRequest::TextureRequest(std::shared_ptr<WebRequest> download, std::shared_ptr<Task<Outcome>> decoding)
    : download_(std::move(download)), decoding_(std::move(decoding)) {}

// The worker's lambda may still own the download, so releasing download_ alone would not end the
// transfer.
TextureRequest::~TextureRequest() { download_->Abort(); }

bool TextureRequest::IsDone() const { return decoding_->IsDone(); }

WebResult TextureRequest::result() const { return IsDone() ? decoding_->Result().result : WebResult::InProgress; }

const std::string& TextureRequest::error() const { return IsDone() ? decoding_->Result().error : kNoText; }

const Texture& TextureRequest::texture() const { return IsDone() ? decoding_->Result().texture : kNoTexture; }

} // namespace th
