/*
 * Defines the three picture entries declared in PictureMembers.h, each found by the host-side
 * signature string it carries: writing a picture region into an image through a queue, reading one
 * back, and asking a picture for its image format and row pitch.
 */
#include "PictureMembers.h"

namespace members::picture {

PluginEntry<Transfer> EnqueueWritePicture{
    "CLCommandQueueQXT.EnqueueWritePicture(image as CLMemQXT, sourceOriginX as integer, sourceOriginY as integer, "
    "RegionWidth as integer, RegionHeight as integer, pic as picture)"};
PluginEntry<Transfer> EnqueueReadPicture{
    "CLCommandQueueQXT.EnqueueReadPicture(image as CLMemQXT, sourceOriginX as integer, sourceOriginY as integer, "
    "RegionWidth as integer, RegionHeight as integer, pic as picture)"};
PluginEntry<REALobject(REALpicture, Integer*)> GetPictureImageFormat{
    "OpenCLQXT.GetPictureImageFormat(pic as picture, byref RowPitch as integer) as CLImageFormatQXT"};

} // namespace members::picture
