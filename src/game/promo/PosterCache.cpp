/*
 * Serves posters from a list ordered by last use, with a map from address to list node. Get
 * settles finished downloads first, so a poster that has just arrived is found in memory;
 * otherwise it joins or starts a download.
 */
#include "game/promo/PosterCache.h"

namespace th {
namespace {

const std::string kNoError;

size_t PixelBytes(const Texture& texture) {
    return texture.pixels() ? texture.pixels()->size() : 0;
}

} // namespace

const std::string& PosterCache::Load::error() const {
    return download ? download->error() : kNoError;
}

std::shared_ptr<PosterCache::Load> PosterCache::Get(const std::string& address) {
    SettleDownloads();
    auto load = std::make_shared<Load>();
    if (auto found = byAddress.find(address); found != byAddress.end()) {
        kept.splice(kept.begin(), kept, found->second);
        load->poster = found->second->second;
        return load;
    }
    std::shared_ptr<TextureRequest>& download = downloads[address];
    if (!download) download = TextureRequest::Get(address);
    load->download = download;
    return load;
}

void PosterCache::SettleDownloads() {
    for (auto it = downloads.begin(); it != downloads.end();) {
        if (!it->second->IsDone()) {
            ++it;
            continue;
        }
        if (it->second->result() == WebResult::Success) Keep(it->first, it->second->texture());
        // Loads already handed out share the request, so they can still read its result after
        // this.
        it = downloads.erase(it);
    }
}

void PosterCache::Keep(const std::string& address, Texture texture) {
    const size_t size = PixelBytes(texture);
    if (size > maxBytes) return;
    // The size test above ends this loop before the list runs out, since size alone fits. With 32
    // MiB allowed and two 16 MiB posters kept, a third drops one.
    while (bytes + size > maxBytes) {
        bytes -= PixelBytes(kept.back().second);
        byAddress.erase(kept.back().first);
        kept.pop_back();
    }
    kept.emplace_front(address, std::move(texture));
    byAddress.emplace(address, kept.begin());
    bytes += size;
}

} // namespace th
