#pragma once
// The programs in the example Mac tree: small Mach-O files of our own making, header by header, so
// that both scanners have something to find on the example profiles. The tree's hand-written
// Info.plist files stay as they are; the new bundles get a minimal one.

#include "../../tests/fixtures/MachOMaker.h"

namespace ExampleTree {

inline void Make(const std::filesystem::path& root)
{
    using namespace MachO;
    const auto apps = root / "Applications";
    const auto library = root / "Library/Extensions";
    const auto system = root / "System/Library/Extensions";

    Write(apps / "App Store.app/Contents/MacOS/App Store", Thin({kX86_64, kSubI386, kExecute}));
    // PowerPC code only: listed.
    Bundle(apps / "Textwerk 2.app", "Textwerk", Thin({kPPC, kSubAll, kExecute}), "de.example.textwerk");
    // Universal with 32-bit Intel code: runs, not listed.
    Bundle(apps / "Bildmeister.app", "Bildmeister", Universal({{kPPC, kSubAll, kExecute}, {kI386, kSubI386, kExecute}}),
           "de.example.bildmeister");
    // PowerPC beside 64-bit Intel code but no 32-bit Intel code: listed.
    Bundle(apps / "Utilities/Tonstudio.app", "Tonstudio",
           Universal({{kPPC, kSubPPC7400, kExecute}, {kX86_64, kSubI386, kExecute}}), "de.example.tonstudio");
    // 64-bit Intel only: not listed.
    Bundle(apps / "Notizblock.app", "Notizblock", Thin({kX86_64, kSubI386, kExecute}), "de.example.notizblock");

    // 32-bit kernel extensions: listed with their platforms.
    Write(library / "OldDriver.kext/Contents/MacOS/OldDriver", Thin({kI386, kSubI386, kObject}));
    Bundle(system / "UmtsModem.kext", "UmtsModem", Universal({{kPPC, kSubAll, kObject}, {kI386, kSubI386, kObject}}),
           "de.example.umtsmodem");
    // 64-bit ones: not listed.
    Bundle(library / "Drucker.kext", "Drucker", Thin({kX86_64, kSubI386, kKextBundle}), "de.example.drucker");
    Bundle(system / "Festplatte.kext", "Festplatte",
           Universal({{kI386, kSubI386, kObject}, {kX86_64, kSubI386, kKextBundle}}), "de.example.festplatte");
}

} // namespace ExampleTree
