#pragma once
// Drawing routines for the bundle pictures. Each returns an image at the size its users show it.
#include <QImage>

namespace artwork {

QImage banner();                // 1280 x 116, drawn at 640 x 58 by the header canvas
QImage lettering(int scale);    // 310 x 22 times scale
QImage trafficBar(QColor base); // 133 x 18
QImage questionButton();        // 13 x 13

enum class Feature { Airdrop, Anrufe, Handoff, Hotspot, ICloudDrive, Metal, Sms, ApplePay, Siri, AutoUnlock };
QImage featureIcon(Feature feature); // 50 x 50

// A transparent ARGB canvas with antialiasing set up by the caller's painter.
QImage blank(int width, int height);

} // namespace artwork
