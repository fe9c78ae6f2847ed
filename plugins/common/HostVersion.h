// The host version REALPluginMain found, and the record layout chosen from it.
//
// Both are fixed once REALPluginMain has run and may be read from any thread, signal handlers
// included.
#pragma once

#include <cstdint>

// What "REALGetRBVersion" answered, or 0.0 for a host without it.
double HostVersion();

// The record layout announced to the host: kREALLayoutOld (9) to kREALLayoutNewest (13).
std::int32_t CurrentREALControlVersion();

// 13 from 2013.04 on, 12 from 2013.03, 11 from 2013.0, 10 from 2012.0, else (NaN included) 9.
std::int32_t LayoutForHostVersion(double hostVersion);

// Keeps hostVersion and the layout chosen for it.
void RecordHostVersion(double hostVersion);
