#pragma once

#include "SpotlightItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MetadataIndexer;
class QObject;

// The framework's metadata query, on Linux: Run searches the machine's root volume for what the
// query text asks for (see SpotlightQueryText). Asynchronous (the default), the volume is indexed on
// a worker thread and its folders watched afterwards; what is found arrives as "added" items in
// Changed events on the event loop, in batches, until Stop. The end of the first pass raises Changed
// even when it found nothing. Synchronous, Run walks the volume itself and raises one Changed with
// everything (perhaps nothing) before it returns. Items are never reported as changed or removed.
class SpotlightQuery {
public:
    using Items = std::vector<Ref<SpotlightItem>>;

    SpotlightQuery();
    virtual ~SpotlightQuery(); // stops
    SpotlightQuery(const SpotlightQuery&) = delete;
    SpotlightQuery& operator=(const SpotlightQuery&) = delete;

    const std::string& Query() const { return query_; }
    void SetQuery(std::string query) { query_ = std::move(query); }
    bool Synchronous() const { return synchronous_; }
    void SetSynchronous(bool synchronous) { synchronous_ = synchronous; }

    // Starts afresh (a running search is stopped first). RuntimeException naming the fault for a
    // query text that cannot be searched for.
    void Run();
    // Ends the search and the watching; no Changed event follows, not even one already queued.
    void Stop();
    bool IsRunning() const { return bool(indexer_); }

    // Runs the bound Changed handler.
    virtual void Event_Changed(const Items& added, const Items& changed, const Items& removed);
    std::function<void(SpotlightQuery&, const Items& added, const Items& changed, const Items& removed)> Changed;

private:
    void Deliver(std::uint64_t run, const std::vector<std::string>& paths);

    std::string query_;
    bool synchronous_ = false;
    std::uint64_t run_ = 0;          // which Run a queued delivery belongs to
    std::unique_ptr<QObject> relay_; // receives deliveries on this object's thread
    std::unique_ptr<MetadataIndexer> indexer_;
};
