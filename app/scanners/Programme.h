#pragma once

#include "ScannerWindow.h"

#include "services/Dictionary.h"
#include "services/SpotlightQuery.h"
#include "services/Timer.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The window that lists installed applications with PowerPC code and no 32-bit Intel code. Opening it
// starts the scan: a walk of /Applications (three levels deep) and a live metadata query feed one
// queue, worked as a stack, one item per 10 ms tick; every item is examined once (seen set keyed by
// URL path), an "APPL" file is listed at once, a bundle by what `file` says of its executable.
class Programme : public ScannerWindow {
public:
    Programme();
    ~Programme() override;

    // The open Programme window, or a new one (which starts a scan).
    static std::shared_ptr<Programme> Get();

    std::shared_ptr<Dictionary> dic;          // items checked, keyed by URL path; nil until Open
    std::vector<Ref<Object>> itemsToCheck;    // FolderItem or SpotlightItem elements
    std::int32_t barValue = 0;                // taken out of the queue
    std::int32_t barMaximum = 0;              // put into the queue
    bool Closed = false;

    class SpotlightQuery1Control : public SpotlightQuery {
    public:
        explicit SpotlightQuery1Control(Programme& window) : window_(window) {}
        void Event_Changed(const Items& added, const Items& changed, const Items& removed) override;
    private:
        Programme& window_;
    };
    class Timer1Control : public Timer {
    public:
        explicit Timer1Control(Programme& window) : window_(window) {}
        void Event_Action() override;
    private:
        Programme& window_;
    };

    SpotlightQuery1Control& SpotlightQuery1() const { return *query_; }
    Timer1Control& Timer1() const { return *timer_; }
    Canvas& hRAM() const { return HelpArea(); }

    void SpotlightQuery1_Changed(const SpotlightQuery::Items& added, const SpotlightQuery::Items& changed,
                                 const SpotlightQuery::Items& removed);
    void Timer1_Action();
    void RevealButton_Action() override;
    void hRAM_MouseUp();

    void Check(const Ref<FolderItem>& item);
    void CheckFolder(const Ref<FolderItem>& folder, std::int32_t depth);
    void UpdateBar();
    void log(std::string_view) {}  // a diagnostic hook that keeps nothing

    // The query text: applications of all three content types.
    static constexpr std::string_view kQuery =
        "kMDItemContentType=\"com.apple.application-bundle\" or kMDItemContentType=\"com.apple.application\" or "
        "kMDItemContentType=\"com.apple.application-file\"";

protected:
    void Event_Open() override;
    void Event_Close() override;
    void HelpArea_MouseUp() override { hRAM_MouseUp(); }

private:
    void ListItem(const Ref<FolderItem>& item, const Ref<FolderItem>& parent);

    std::unique_ptr<SpotlightQuery1Control> query_;
    std::unique_ptr<Timer1Control> timer_;
};
