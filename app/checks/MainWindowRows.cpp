// The main window's rows as a screen reader takes them: each row's controls read together, left to
// right (icon, name, requirement, value, light, help), the rows top to bottom; each light named by its
// row; each help area, which the keyboard reaches, described by its row's value and rating.
#include "MainWindow.h"

#include <array>
#include <string>
#include <vector>

namespace {

struct RowDef {
    int name;                      // its name in StaticTexts
    int requirement;               // in StaticTexts, or -1 (a feature)
    IconCanvas* MainWindow::*icon; // a feature's, else nullptr
    Label* MainWindow::*value;     // a requirement's, else nullptr
    AmpelCanvas* MainWindow::*light;
    Canvas* MainWindow::*help;
};

// The column headings on their band, left to right.
constexpr std::array<int, 4> kHeadings{27, 26, 25, 24};

// The row's text as one line: a feature's description may be written over two.
std::string RowName(const Label& name)
{
    std::string text = name.Text();
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

} // namespace

void MainWindow::ArrangeRows()
{
    // clang-format off
    static constexpr std::array<RowDef, 20> kRows{{
        // "Systemanforderungen", top to bottom
        {0, 9, nullptr, &MainWindow::iModell_, &MainWindow::oModell_, &MainWindow::hModell_},
        {1, 10, nullptr, &MainWindow::iCPU_, &MainWindow::oCPU_, &MainWindow::hCPU_},
        {2, 11, nullptr, &MainWindow::iRAM_, &MainWindow::oRAM_, &MainWindow::hRAM_},
        {3, 12, nullptr, &MainWindow::iHD_, &MainWindow::oHD_, &MainWindow::hHD_},
        {4, 19, nullptr, &MainWindow::iVRAM_, &MainWindow::oVRAM_, &MainWindow::hVRAM_},
        {5, 20, nullptr, &MainWindow::iOpenCL_, &MainWindow::oCL_, &MainWindow::hOpenCL_},
        {29, 30, nullptr, &MainWindow::iMetal_, &MainWindow::oMetal2_, &MainWindow::hMetal2_},
        {6, 21, nullptr, &MainWindow::i64bit_, &MainWindow::o64_, &MainWindow::h64_},
        {7, 22, nullptr, &MainWindow::iOS_, &MainWindow::oOS_, &MainWindow::hOS_},
        {8, 23, nullptr, &MainWindow::iAppStore_, &MainWindow::oAppStore_, &MainWindow::hAppStore_},
        // "Feature-Check", top to bottom
        {31, -1, &MainWindow::fSiri_, nullptr, &MainWindow::oSiri_, &MainWindow::hSiri_},
        {32, -1, &MainWindow::fAutoUnlock_, nullptr, &MainWindow::oAutoUnlock_, &MainWindow::hAutoUnlock_},
        {33, -1, &MainWindow::fApplePay_, nullptr, &MainWindow::oApplePay_, &MainWindow::hApplePay_},
        {28, -1, &MainWindow::fMetal_, nullptr, &MainWindow::oMetal_, &MainWindow::hMetal_},
        {13, -1, &MainWindow::fAnruf_, nullptr, &MainWindow::oAnruf_, &MainWindow::hAnruf_},
        {14, -1, &MainWindow::fSMS_, nullptr, &MainWindow::oSMS_, &MainWindow::hSMS_},
        {18, -1, &MainWindow::fHandoff_, nullptr, &MainWindow::oHandoff_, &MainWindow::hHandoff_},
        {17, -1, &MainWindow::fHotspot_, nullptr, &MainWindow::oHotspot_, &MainWindow::HHotspot_},
        {16, -1, &MainWindow::fAirdrop_, nullptr, &MainWindow::oAirdrop_, &MainWindow::hAirdrop_},
        {15, -1, &MainWindow::fCloud_, nullptr, &MainWindow::oCloud_, &MainWindow::hCloud_},
    }};
    // clang-format on
    // No two of these overlap, and the headings come after (above) their band.
    std::vector<Control*> order{&Canvas2()};
    for (int heading : kHeadings) order.push_back(&StaticTexts(heading));
    for (const RowDef& row : kRows) {
        Label& name = StaticTexts(row.name);
        AmpelCanvas& light = *(this->*row.light);
        Canvas& help = *(this->*row.help);
        Label* value = row.value ? this->*row.value : nullptr;
        if (row.icon) order.push_back(this->*row.icon);
        order.push_back(&name);
        if (row.requirement >= 0) order.push_back(&StaticTexts(row.requirement));
        if (value) {
            order.push_back(value);
            name.SetLabelFor(*value);
        }
        order.push_back(&light);
        order.push_back(&help);
        light.SetRowName(RowName(name));
        help.Describe = [&name, value, &light](const Canvas&) {
            std::string text = RowName(name) + ":";
            if (value) text += " " + value->Text();
            const std::string rating = light.Rating();
            if (!rating.empty()) text += (value ? ", " : " ") + rating;
            return text;
        };
    }
    // The window's own controls: the banner and the title above the tabs, then the buttons as they
    // stand, left to right.
    for (Control* control : {static_cast<Control*>(&Canvas1()), static_cast<Control*>(&Canvas3()),
                             static_cast<Control*>(&TabPanel1()), static_cast<Control*>(&PPCButton()),
                             static_cast<Control*>(&ExtensionsButton()), static_cast<Control*>(&FehlerButton())})
        order.push_back(control);
    SetReadingOrder(order);
}
