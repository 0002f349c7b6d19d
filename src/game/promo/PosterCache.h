#pragma once
// The posters downloaded in this run, decoded and kept by address, so that a poster that comes
// round again on the rotating display (every few seconds, with a short game list) is shown from
// memory instead of being downloaded and decoded again.
//
// Bounded by the bytes of pixels it holds; the poster used longest ago goes first. Only
// posters that arrived whole are kept: a failed download is tried again the next time its
// address is asked for. A second request for an address whose download is still under way
// shares that download.
//
// The cache holds its own share of each poster's pixels (Texture copies share them), so a kept
// poster is never freed under it, whatever the widgets do. The GPU copy is the renderer's: it
// is dropped once the poster is no longer drawn and made again from these pixels when it is.
// Main thread only.

#include "engine/net/TextureRequest.h"
#include "engine/ui/Texture.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace th {

class PosterCache {
public:
    // The largest poster that decodes (2048 x 2048 RGBA) is 16 MiB, so this always keeps two of
    // those (the pop-up's and the rotating one's), and a list of posters of the usual
    // 480 x 320 (600 KiB) some fifty times over.
    static constexpr size_t kMaxBytes = size_t(32) << 20;

    // One poster being brought, for a routine to await: done at once when it was kept.
    class Load {
    public:
        bool IsDone() const { return !download || download->IsDone(); }
        // After IsDone(): the poster, empty when it could not be had.
        const Texture& texture() const { return download ? download->texture() : poster; }
        // After IsDone(): why there is no poster (the download's error); empty on success.
        const std::string& error() const;

    private:
        friend class PosterCache;
        Texture poster;
        std::shared_ptr<TextureRequest> download;
    };

    explicit PosterCache(size_t maxBytes = kMaxBytes) : maxBytes(maxBytes) {}

    std::shared_ptr<Load> Get(const std::string& address);

    // What is kept now (downloads still under way, or finished since the last Get, not counted).
    size_t Count() const { return kept.size(); }
    size_t Bytes() const { return bytes; }

private:
    // Moves finished downloads into the kept posters (whole ones) or forgets them (failed ones).
    void SettleDownloads();
    void Keep(const std::string& address, Texture texture);

    using Entry = std::pair<std::string, Texture>;
    size_t maxBytes;
    size_t bytes = 0;
    std::list<Entry> kept; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byAddress;
    std::unordered_map<std::string, std::shared_ptr<TextureRequest>> downloads;
};

} // namespace th
