#pragma once

#include "services/SpotlightQueryText.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

// The index behind the metadata query. On a thread of its own it walks a volume once (links never
// followed, bundles never entered, the volume never left, nothing on a pseudo file system), then
// watches every folder it saw and reports what appears later. Findings go to the sink in batches,
// on the indexer's thread; the batch that ends the first walk comes even when empty (also when the
// volume cannot be walked at all).
class MetadataIndexer {
public:
    using Paths = std::vector<std::filesystem::path>;
    using Sink = std::function<void(Paths found)>;

    MetadataIndexer(std::filesystem::path root, SpotlightQueryText::Search search, Sink sink);
    ~MetadataIndexer(); // stops
    MetadataIndexer(const MetadataIndexer&) = delete;
    MetadataIndexer& operator=(const MetadataIndexer&) = delete;

    void Start();
    // Ends the walk or the watching and waits for the thread; the sink is not called afterwards.
    void Stop();

    // The walk alone, on the caller's thread.
    static Paths Walk(const std::filesystem::path& root, SpotlightQueryText::Search search);

    // How long a folder must stay quiet before what appeared in it is reported (a bundle being copied
    // is reported once it is complete); tests shorten it.
    static void SetSettleTime(int milliseconds);

private:
    class Worker;
    std::unique_ptr<Worker> worker_;
};
