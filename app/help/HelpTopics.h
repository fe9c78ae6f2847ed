#pragma once

// One help topic: the headline for the single-line label and the German text, whose paragraphs are
// separated by single line feeds.
struct HelpTopic {
    const char* headline;
    const char* text;
};

namespace HelpTopics {
extern const HelpTopic CPU, RAM, HD, OpenCL, SixtyFourBit, VRAM, Rosetta, AppStore, OS, Modell, KEXT, Airdrop, Handoff,
    SMS, Cloud, Anruf, Hotspot, Metal, Siri, AutoUnlock, ApplePay;
}
