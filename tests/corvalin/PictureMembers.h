// The picture members of Corvalin as the host program reaches them (bound by members::Bind).
#pragma once

#include <cstdint>

#include "runtime/EntryTable.h"

namespace members::picture {

using Integer = std::intptr_t;
// queue, image, sourceOriginX, sourceOriginY, RegionWidth, RegionHeight, pic
using Transfer = void(REALobject, REALobject, Integer, Integer, Integer, Integer, REALpicture);

extern PluginEntry<Transfer> EnqueueWritePicture;
extern PluginEntry<Transfer> EnqueueReadPicture;
extern PluginEntry<REALobject(REALpicture, Integer*)> GetPictureImageFormat;

} // namespace members::picture
