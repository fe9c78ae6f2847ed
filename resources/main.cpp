// Draws the bundle pictures into the folder given as the only argument.
#include "Artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <functional>
#include <utility>

int main(int argc, char** argv)
{
    // Exit code 2 means wrong usage. The failures below return 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <Resources folder>\n", argv[0]);
        return 2;
    }
    // Fonts need a GUI application; the build machine may have no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") creates the folder and any missing parents, and it also succeeds when the folder
    // already exists.
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    using artwork::Feature;
    // Pairs each output file name with a function that draws it. Each picture is produced only
    // inside the loop, saved and then discarded. The two lettering entries give the standard and
    // double-resolution versions.
    const std::pair<const char*, std::function<QImage()>> pictures[] = {
        {"AirdropIcon.png", [] { return artwork::featureIcon(Feature::Airdrop); }},
        {"anrufe_icon.png", [] { return artwork::featureIcon(Feature::Anrufe); }},
        {"handoff_icon.png", [] { return artwork::featureIcon(Feature::Handoff); }},
        {"hotspot_icon.png", [] { return artwork::featureIcon(Feature::Hotspot); }},
        {"icloud_drive_icon.png", [] { return artwork::featureIcon(Feature::ICloudDrive); }},
        {"metal.png", [] { return artwork::featureIcon(Feature::Metal); }},
        {"sms_icon.png", [] { return artwork::featureIcon(Feature::Sms); }},
        {"applePay.png", [] { return artwork::featureIcon(Feature::ApplePay); }},
        {"Siri.png", [] { return artwork::featureIcon(Feature::Siri); }},
        {"AutoUnlockIcon.png", [] { return artwork::featureIcon(Feature::AutoUnlock); }},
        {"Anzeigebalken_rot.png", [] { return artwork::trafficBar(QColor(0xd8, 0x32, 0x2b)); }},
        {"Anzeigebalken_gelb.png", [] { return artwork::trafficBar(QColor(0xf2, 0xc1, 0x2e)); }},
        {"Anzeigebalken_grun.png", [] { return artwork::trafficBar(QColor(0x3d, 0xae, 0x3f)); }},
        {"button_fragezeichen.png", [] { return artwork::questionButton(); }},
        {"Schrift-QVRK.png", [] { return artwork::lettering(1); }},
        {"Schrift-QVRG.png", [] { return artwork::lettering(2); }},
        {"sierra_header_grafik_1280x116_v1.png", [] { return artwork::banner(); }},
    };
    for (const auto& [name, draw] : pictures) {
        const QString path = out.filePath(QString::fromLatin1(name));
        // Stops at the first failed write. Files written before it stay in the folder.
        if (!draw().save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
