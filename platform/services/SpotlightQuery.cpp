/*
 * Runs a metadata search and turns the paths found into SpotlightItem lists handed to Changed. Run
 * parses the query text, then either walks the root folder at once or gives the search to a
 * MetadataIndexer whose callback posts each batch to the relay object's thread. Every delivery
 * carries the run counter it started under; Stop bumps that counter, so Deliver drops any batch
 * queued by an older run.
 */
#include "SpotlightQuery.h"

#include "EventDispatch.h"
#include "MetadataIndexer.h"
#include "SpotlightQueryText.h"

#include "machine/Machine.h"
#include "runtime/Exceptions.h"

#include <QObject>

namespace {

// One item per path, in the order the paths were reported.
SpotlightQuery::Items ItemsFor(const std::vector<std::string>& paths)
{
    SpotlightQuery::Items items;
    items.reserve(paths.size());
    for (const std::string& path : paths) items.push_back(SpotlightItem::Make(FolderItem::Make(path)));
    return items;
}

} // namespace

SpotlightQuery::SpotlightQuery() : relay_(std::make_unique<QObject>()) {}

SpotlightQuery::~SpotlightQuery() { Stop(); }

void SpotlightQuery::Run()
{
    Stop();
    std::string error;
    const auto search = SpotlightQueryText::Parse(query_, &error);
    // Thrown after Stop, so a failing Run leaves no search running.
    if (!search) throw RuntimeException("SpotlightQuery cannot search for this query: " + error);
    const auto root = zelvanto::machine::currentMachine().rootFolder();
    if (synchronous_) {
        std::vector<std::string> paths;
        for (const auto& path : MetadataIndexer::Walk(root, *search)) paths.push_back(path.string());
        // Passes the current counter, so the batch always clears Deliver's check.
        Deliver(run_, paths);
        return;
    }
    const std::uint64_t run = run_;
    QObject* relay = relay_.get();
    indexer_ = std::make_unique<MetadataIndexer>(root, *search, [this, run, relay](MetadataIndexer::Paths found) {
        std::vector<std::string> paths;
        paths.reserve(found.size());
        for (const auto& path : found) paths.push_back(path.string());
        // Runs on this object's thread; Stop waits for the indexer before the relay can go.
        QMetaObject::invokeMethod(
            relay, [this, run, paths = std::move(paths)] { Deliver(run, paths); }, Qt::QueuedConnection);
    });
    indexer_->Start();
}

void SpotlightQuery::Stop()
{
    ++run_;
    if (!indexer_) return;
    indexer_->Stop();
    indexer_.reset();
}

void SpotlightQuery::Deliver(std::uint64_t run, const std::vector<std::string>& paths)
{
    if (run != run_) return;
    // Inside the event's guard: nothing raised here may cross the event loop.
    EventDispatch::Raise([this, &paths] { Event_Changed(ItemsFor(paths), {}, {}); });
}

void SpotlightQuery::Event_Changed(const Items& added, const Items& changed, const Items& removed)
{
    if (Changed) Changed(*this, added, changed, removed);
}
