#pragma once

#include "core/KolmeraCanvas.h"
#include "ui/Canvas.h"
#include "ui/Label.h"
#include "ui/Window.h"

#include <memory>
#include <string>

struct HelpTopic;

// "Sierra Info": explains one check or feature at a time, a bold headline above one to three
// paragraphs, which take the keyboard focus when a topic is shown. Created hidden; only a topic
// method shows it. There is at most one, reached through Get;
// closing it destroys it and the next topic makes a new one.
class InfoWindow : public Window {
public:
    // The open help window, or a new hidden one.
    static std::shared_ptr<InfoWindow> Get();

    KolmeraCanvas& Header() const { return *header_; }
    Canvas& Hilfe() const { return *hilfe_; }
    Label& Headline() const { return *headline_; }
    Label& Inhalt() const { return *inhalt_; }

    // Each fills in its headline and text and brings the window to the front.
    void ShowCPU();
    void ShowRAM();
    void ShowHD();
    void ShowOpenCL();
    void Show64();
    void ShowVRAM();
    void ShowRosetta();
    void ShowAppStore();
    void ShowOS();
    void ShowModell();
    void ShowKEXT();
    void ShowAirdrop();
    void ShowHandoff();
    void ShowSMS();
    void ShowCloud();
    void ShowAnruf();
    void ShowHotspot();
    void ShowMetal();
    void ShowSiri();
    void ShowAutoUnlock();
    void ShowApplePay();

    // What a screen reader calls a help area that opens the topic of method: "Hilfe: " and the
    // topic's headline ("Hilfe: CPU"), since every area shows the same question mark.
    using TopicMethod = void (InfoWindow::*)();
    static std::string AreaName(TopicMethod method);

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void ShowTopic(const HelpTopic& topic);

    KolmeraCanvas* header_ = nullptr;
    Canvas* hilfe_ = nullptr;
    Label* headline_ = nullptr;
    Label* inhalt_ = nullptr;
};
