#pragma once

#include "ApplicationScan.h"
#include "ScannerWindow.h"

#include "services/SpotlightQuery.h"

#include <memory>
#include <string_view>

// The window that lists installed applications with PowerPC code and no 32-bit Intel code. Opening it
// starts the scan (see ApplicationScan): the walk of /Applications, then the live metadata query,
// whose finds join the stack; every 10 ms tick checks one item.
class Programme : public ScannerWindow {
public:
    Programme();
    ~Programme() override;

    // The open Programme window, or a new one (which starts a scan).
    static std::shared_ptr<Programme> Get();

    const ApplicationScan& Scan() const { return scan_; }

    SpotlightQuery& SpotlightQuery1() const { return *query_; }
    Canvas& hRAM() const { return HelpArea(); }
    // The help area answers the press, so that the release follows and opens the topic.
    bool hRAM_MouseDown(int, int) { return true; }
    void hRAM_MouseUp(int, int) { ShowHelpTopic(); }

    void SpotlightQuery1_Changed(const SpotlightQuery::Items& added, const SpotlightQuery::Items& changed,
                                 const SpotlightQuery::Items& removed);
    void log(std::string_view) {} // a diagnostic hook that keeps nothing

    // The query text: applications of all three content types.
    static constexpr std::string_view kQuery =
        "kMDItemContentType=\"com.apple.application-bundle\" or kMDItemContentType=\"com.apple.application\" or "
        "kMDItemContentType=\"com.apple.application-file\"";

protected:
    void Event_Open() override;
    void Event_Close() override;
    ApplicationScan& Stack() override { return scan_; }
    bool HelpArea_MouseDown(int x, int y) override { return hRAM_MouseDown(x, y); }
    void HelpArea_MouseUp(int x, int y) override { hRAM_MouseUp(x, y); }

private:
    ApplicationScan scan_;
    std::unique_ptr<SpotlightQuery> query_;
};
