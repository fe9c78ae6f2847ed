// The PowerPC scanner without widgets: a walk of /Applications (three levels deep) and the metadata
// query's finds feed one stack; every item is examined once (seen set keyed by URL path), an "APPL"
// file qualifies at once, a bundle by what `file` says of its executable. An item the query finds
// again after the walk queued it costs no step of its own.
#pragma once

#include "ScanStack.h"

#include "services/Dictionary.h"
#include "services/SpotlightItem.h"

#include <cstdint>
#include <vector>

class ApplicationScan : public ScanStack {
public:
    // The seen set starts empty; a given Applications folder is walked, and then the steps start.
    void Start(const Ref<FolderItem>& applications);
    // Queues the applications of a folder and its subfolders while depth is below 3.
    void CheckFolder(const Ref<FolderItem>& folder, std::int32_t depth);
    // The query's "added" items; each notification (even an empty one) starts the steps.
    void Found(const std::vector<Ref<SpotlightItem>>& added);
    // Examines one item (once): a row when it qualifies.
    std::optional<ScanRow> Check(const Ref<FolderItem>& item);

    std::optional<Step> Next() override;
    // Stops for good: the stack and the seen set are emptied, later steps and finds do nothing.
    void Close() override;
    bool Closed() const { return closed_; }
    const Dictionary& dic() const { return dic_; } // items examined, keyed by URL path

protected:
    std::optional<ScanRow> CheckElement(const Ref<Object>& element) override;
    bool CheckedBefore(const Ref<Object>& element) const override;

private:
    Dictionary dic_;
    bool closed_ = false;
};
