// The bundle's pictures, each read from Contents/Resources on first use and kept for the rest of the
// run: every later call returns the same object. A load that failed (nil) is tried again on the next
// call. NilObjectException when the executable file or one of its parents is unknown.
#pragma once

#include "ui/Picture.h"

PictureRef AirdropIcon();
PictureRef anrufe_icon();
PictureRef handoff_icon();
PictureRef hotspot_icon();
PictureRef icloud_drive_icon();
PictureRef metal();
PictureRef sms_icon();
PictureRef Anzeigebalken_gelb();
PictureRef Anzeigebalken_grun();
PictureRef Anzeigebalken_rot();
PictureRef button_fragezeichen();
PictureRef SchriftQVRG();
PictureRef SchriftQVRK();
PictureRef applePay();
PictureRef Siri();
PictureRef AutoUnlockIcon();
PictureRef sierra_header_grafik_1280x116_v1();
