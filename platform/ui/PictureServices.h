#pragma once

// The picture services plug-ins reach through the resolver: "lockPictureDescription",
// "unlockPictureDescription" and "REALPictureClearCache". Pictures are described as bitmap
// contexts over their own 32-bit pixels; this host makes no other kind.
namespace PictureServices {

// Adds the three services to the resolver; the toolkit does this before any plug-in loads.
void Install();

} // namespace PictureServices
