/*
 * Sets up the PowerPC application window with its design texts and a metadata query whose changes
 * feed the scan. Opening starts the folder walk and then the asynchronous query. Closing stops the
 * scan, the timer and the query, and empties the list.
 */
#include "Programme.h"

#include "help/InfoWindow.h"
#include "services/SpecialFolder.h"

Programme::Programme()
    : ScannerWindow(Design{"Installierte Power-PC-Programme.",
                           160,
                           80,
                           {" ", "Name", "im Ordner"},
                           "20,30%",
                           "Auf Ihrem Mac wurden keine alten PPC-Programme gefunden, all Ihre\r"
                           "Software sollte unter Sierra funktionieren",
                           "Diese Programme werden nicht unter OS X 10.12 laufen.",
                           "hRAM",
                           &InfoWindow::ShowRosetta,
                           TagPlace::Cell0}),
      query_(std::make_unique<SpotlightQuery>())
{
    // The handler uses only the added items; changed and removed items are ignored.
    query_->Changed = [this](SpotlightQuery&, const SpotlightQuery::Items& added, const SpotlightQuery::Items& changed,
                             const SpotlightQuery::Items& removed) {
        SpotlightQuery1_Changed(added, changed, removed);
    };
}

Programme::~Programme() = default;

std::shared_ptr<Programme> Programme::Get() { return OpenOrNew<Programme>(); }

void Programme::Event_Open()
{
    try {
        scan_.Start(SpecialFolder::Applications());
        // Pace starts the timer because Start has set Running; each Found repeats this.
        Pace();
        UpdateBar();
        // With the query asynchronous, finds arrive later through Changed while the timer steps
        // through the walk's items.
        SpotlightQuery1().SetSynchronous(false);
        SpotlightQuery1().SetQuery(std::string(kQuery));
        SpotlightQuery1().Run();
    } catch (...) {
        // The window stays open as far as it got.
    }
}

void Programme::Event_Close()
{
    // Closing the scan first clears Running, so the Pace that follows turns the timer off.
    scan_.Close();
    Pace();
    SpotlightQuery1().Stop();
    List().DeleteAllRows();
}

void Programme::SpotlightQuery1_Changed(const SpotlightQuery::Items& added, const SpotlightQuery::Items&,
                                        const SpotlightQuery::Items&)
{
    scan_.Found(added);
    Pace();
    UpdateBar();
}
